/*
 * Words a failure to open the window once for standard error and, on request, again for a message
 * box.
 */
#include "toolkit/failure_report.h"
#include "toolkit/error_box.h"

#include <cstdio>

bool ReportOpenFailure(const char *title, const char *what, const char *why, const char *advice,
                       bool showBox)
{
    std::fprintf(stderr, "%s: %s (%s). %s\n", title, what, why, advice);
    if (showBox) {
        // The advice on a line of its own keeps the box narrow.
        char message[1024];
        // Text beyond 1023 bytes is cut here, while the line on standard error stays whole. That
        // line is written first, so it is out before the box can wait.
        std::snprintf(message, sizeof message, "%s: %s (%s).\n%s", title, what, why, advice);
        ShowErrorBox(message);
    }
    return false;
}

bool ReportNoDisplay(const char *title, const char *why)
{
    return ReportOpenFailure(title, "cannot open the window: no display is reachable", why,
                             "Run it on a desktop, or set DISPLAY or WAYLAND_DISPLAY to a running "
                             "X11 or Wayland display.",
                             false);
}
