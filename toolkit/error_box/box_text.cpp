#include "toolkit/error_box/box_text.h"

#include <cstring>

void WrapBoxText(const char *text, char *out, size_t size)
{
    if (size == 0)
        return;
    size_t length = 0;
    while (length < size - 1 && text[length] != '\0')
        ++length;
    std::memcpy(out, text, length);
    out[length] = '\0';
    // Breaks replace spaces, so the text keeps its length.
    size_t lineStart = 0;
    while (lineStart < length) {
        size_t end = lineStart;
        while (end < length && out[end] != '\n')
            ++end;
        if (end - lineStart <= kBoxLineLength) {
            lineStart = end + 1;
            continue;
        }
        // The last space that keeps the line within the length, else the
        // first after it.
        size_t cut = lineStart + kBoxLineLength;
        while (cut > lineStart && out[cut] != ' ')
            --cut;
        if (cut == lineStart) {
            cut = lineStart + kBoxLineLength;
            while (cut < end && out[cut] != ' ')
                ++cut;
            if (cut == end) {
                lineStart = end + 1;
                continue;
            }
        }
        out[cut] = '\n';
        lineStart = cut + 1;
    }
}
