// How the toolkit says that the window cannot be opened, and the advice it
// gives, for every backend: the form of every failure line, the texts the
// backends share, and the title each line begins with. The lines for what
// only one display system meets after opening (a lost X11 display, a
// refused request, a window destroyed by another program, in
// x11_window.cpp; a compositor gone or refusing, in wayland_loop.cpp;
// libdecor failing, in wayland_decorations.cpp) are written where that is
// met, in the same form and with ProgramTitle; those of a shortage and a
// driver crash are in resource_shortage.cpp and driver_crash.cpp.
#pragma once

// Whether the "Error" box is shown as well as the line: only where a display
// is there to show it.
enum FailureShown { LINE_ONLY, LINE_AND_BOX };

// Writes one line on standard error, "TITLE: WHAT (WHY). ADVICE", and with
// LINE_AND_BOX the same words in a message box titled "Error" that waits for
// its OK. Backends release their display connection before calling it.
// While the box waits, SIGINT or SIGTERM ends the program with status 1 and
// the box with it (error_box_linux.cpp). Always returns false, for
// "return ReportOpenFailure(...);".
bool ReportOpenFailure(const char *title, const char *what, const char *why, const char *advice,
                       FailureShown shown);

// Keeps the program's title (OpenWindow's), which every failure line and
// box begins with, for as long as the process lives; ProgramTitle gives it
// back ("" until kept).
void KeepProgramTitle(const char *title);
const char *ProgramTitle(void);

// A backend's way out of a failed opening: releases whatever it made so far
// (release), then reports as ReportOpenFailure does, in the kept title.
// Always returns false.
bool GiveUpOpening(void (*release)(void), const char *what, const char *why, const char *advice,
                   FailureShown shown);

// The same, for the one failure every backend can meet first: no display
// answers at the variable that names it (DISPLAY, WAYLAND_DISPLAY), unset or
// unreachable. No box: there is nowhere to show one.
bool ReportUnreachableDisplay(const char *title, const char *variable);

// What went wrong, as the backends say it.
extern const char kNoSurface[]; // no OpenGL surface for the request
extern const char kNoContext[]; // no OpenGL context, or it cannot be made current
extern const char kNoWindow[];  // the display system refused the window itself
// What to do about it.
extern const char kCheckGlDrivers[]; // install or repair the OpenGL drivers
extern const char kCheckGlx[];       // the X server's GLX and Mesa's drivers
