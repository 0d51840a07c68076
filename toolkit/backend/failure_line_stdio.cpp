#include "toolkit/backend/failure_line.h"
#include "toolkit/error_box/error_box.h"

#include <cstdio>

void WriteFailure(const char *title, const char *what, const char *why, const char *advice,
                  bool box)
{
    std::fprintf(stderr, "%s: %s (%s). %s\n", title, what, why, advice);
    if (!box)
        return;
    // The advice on a line of its own keeps the box narrow.
    char message[1024];
    std::snprintf(message, sizeof message, "%s: %s (%s).\n%s", title, what, why, advice);
    ShowErrorBox(message);
}
