// TEMPORARY stand-in until the front lands
// The line on standard error only, without the message box.
#include "toolkit/failure_report.h"

#include <cstdio>

bool ReportOpenFailure(const char *title, const char *what, const char *why, const char *advice,
                       bool)
{
    std::fprintf(stderr, "%s: %s (%s). %s\n", title, what, why, advice);
    return false;
}
