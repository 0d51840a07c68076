/*
 * Turns the snapshot tool's command line into an output path and a frame size. ReadArguments fills
 * in the 250 x 250 default, looks for a help flag, then checks the argument count and the path
 * before ParseSize may replace that size. ParseSize sets its outputs only when the whole text
 * fits, so a refused size leaves the default in place.
 */
#include "snapshot/arguments.h"

#include <cstdio>
#include <cstring>

// Larger than any GL surface; keeps the arithmetic far from overflow.
constexpr long kLargestSide = 1000000;

// Reads digits up to the first non-digit; false when there are none or the
// number is out of range.
static bool ParseSide(const char **text, int *side)
{
    long value = 0;
    const char *p = *text;
    if (*p < '0' || *p > '9')
        return false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > kLargestSide)
            return false;
    }
    if (value < 1)
        return false;
    *side = static_cast<int>(value);
    *text = p;
    return true;
}

bool ParseSize(const char *text, int *width, int *height)
{
    int parsedWidth = 0, parsedHeight = 0;
    // ParseSide moves text past the digits it took: in "300x200" it stops at the x, then at the
    // terminator, while "300x200px" fails on the p.
    if (!ParseSide(&text, &parsedWidth) || *text++ != 'x' || !ParseSide(&text, &parsedHeight) ||
        *text != '\0')
        return false;
    *width = parsedWidth;
    *height = parsedHeight;
    return true;
}

ArgumentsResult ReadArguments(const char *who, int argc, char **argv, const char **outputPath,
                              int *width, int *height)
{
    *width = 250;
    *height = 250;
    // Help wins wherever it stands, even among too many arguments.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return ARGUMENTS_HELP;
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "%s: expected an output path and an optional size; see --help\n", who);
        return ARGUMENTS_BAD;
    }
    if (argv[1][0] == '-') {
        std::fprintf(stderr, "%s: unknown option %s; see --help\n", who, argv[1]);
        return ARGUMENTS_BAD;
    }
    *outputPath = argv[1];
    if (argc == 3 && !ParseSize(argv[2], width, height)) {
        std::fprintf(stderr,
                     "%s: bad size \"%s\": give WIDTHxHEIGHT in pixels, both at least 1, "
                     "for example 250x250\n",
                     who, argv[2]);
        return ARGUMENTS_BAD;
    }
    return ARGUMENTS_OK;
}
