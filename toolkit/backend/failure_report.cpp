/*
 * Composes the failure reports for opening a window and holds the wording shared between backends.
 * The reporting functions here all end in ReportOpenFailure, which passes the parts to
 * WriteFailure and returns false. GiveUpOpening takes its title from the copy KeepProgramTitle
 * stored, while the others are given one by the caller.
 */
#include "toolkit/backend/failure_report.h"
#include "toolkit/backend/failure_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char kNoSurface[] = "cannot open the window: the display offers no OpenGL surface";
const char kNoContext[] = "cannot create an OpenGL context for the window";
const char kNoWindow[] = "cannot open the window";
const char kCheckGlDrivers[] =
    "Check that the graphics drivers and their OpenGL support are installed.";
const char kCheckGlx[] = "Check that the X server has the GLX extension and that Mesa's OpenGL "
                         "drivers are installed.";

// Error handlers may run long after opening: the title is copied.
static char programTitle[128];

// Copied by hand: a format here would link printf into the web page, which
// has no other use for it (8.9 KB of its WebAssembly).
void KeepProgramTitle(const char *title)
{
    std::size_t length = std::strlen(title);
    // A title of 200 bytes is cut to 127, which leaves room for the terminator.
    if (length >= sizeof programTitle)
        length = sizeof programTitle - 1;
    std::memcpy(programTitle, title, length);
    programTitle[length] = '\0';
}

const char *ProgramTitle(void)
{
    // Points into the static buffer, so a later KeepProgramTitle changes the text under a pointer
    // already handed out.
    return programTitle;
}

bool GiveUpOpening(void (*release)(void), const char *what, const char *why, const char *advice,
                   FailureShown shown)
{
    // Released first because the report may wait on the box. The texts passed in must therefore
    // not belong to what release frees.
    release();
    return ReportOpenFailure(programTitle, what, why, advice, shown);
}

bool ReportOpenFailure(const char *title, const char *what, const char *why, const char *advice,
                       FailureShown shown)
{
    WriteFailure(title, what, why, advice, shown == LINE_AND_BOX);
    return false;
}

bool ReportUnreachableDisplay(const char *title, const char *variable)
{
    const char *name = std::getenv(variable);
    char why[256];
    // A variable that is set but empty is reported as not set.
    if (name && *name)
        std::snprintf(why, sizeof why, "cannot connect to %s=%s", variable, name);
    else
        std::snprintf(why, sizeof why, "%s is not set", variable);
    return ReportOpenFailure(title, "cannot open the window: no display is reachable", why,
                             "Run it on a desktop, or set DISPLAY or WAYLAND_DISPLAY to a running "
                             "X11 or Wayland display.",
                             LINE_ONLY);
}
