// Running a Windows program under Wine for a test: a prefix copy and an X
// display of the test's own, the program as a Child whose output the test
// follows, and the input a user would give it.
#pragma once

#include "tests/support/child_process.h"
#include "tests/support/private_display.h"
#include "tests/support/x_session.h"

#include <string>
#include <sys/types.h>
#include <vector>

struct WineSession {
    std::string prefix;        // this session's copy of the run's prefix
    PrivateDisplay display;    // Xvfb with openbox, or as the options asked
    Display *x = nullptr;      // the test's own connection to it
    std::vector<pid_t> relays; // see StartWineChild
};

// Copies the run's prefix of this kind ("base", or "dpi192" for 192 DPI;
// the wine_prefix fixture made them), starts a display with these
// x_display.sh options, the prefix's wineserver and its services (with their
// output nowhere: they outlive the programs that would otherwise start
// them). Fails the test when any of it is missing.
void StartWineSession(WineSession &session, const char *kind,
                      const std::vector<std::string> &displayOptions = {});
// Ends the prefix's wineserver (and with it every Wine process in it), the
// display and the copy.
void StopWineSession(WineSession &session);

// Starts the program in the session's prefix on its display, with these
// arguments and NAME=VALUE settings added: a Child whose output comes
// through pipes (followed as any Child's), with the carriage returns of the
// Windows console's line ends left out on the way. Its pid is the Windows
// program's own process.
Child StartWineChild(WineSession &session, const std::string &program,
                     const std::vector<std::string> &arguments = {},
                     const std::vector<std::string> &environment = {});

// Processor time the process has used so far, in seconds.
double ProcessCpuSeconds(pid_t pid);

// Raises and focuses the window through the window manager, as a click on
// it would.
void ActivateWindow(Display *display, Window window);
// One key press and release through XTest with these modifier keys held,
// every key released again even when the program ends on the press.
void PressKeyWith(Display *display, Window window, unsigned long keysym,
                  const std::vector<unsigned long> &modifiers);
// The X window Wine draws a Win32 window's client area in: a child of the
// one the window manager frames, which keeps the size Windows allows when
// the manager (or another client) asks for another. The window itself when
// it has no child.
Window Win32ClientArea(Display *display, Window window);
// Whether a window with this title is still mapped.
bool WindowWithTitleExists(Display *display, const char *title);
