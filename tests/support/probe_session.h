// The toolkit probe (tests/toolkit_probe.cpp) on one display system, and
// what a user, the window manager or the compositor does to its window
// there. The toolkit's contract suite runs on every kind of session alike;
// a display system joins it with one session file, one entry in the suite's
// list of sessions and one CMake call that names its fixture. The same
// sessions run the program itself in the probe's place for the program's
// ways out (tests/program_sessions_test.cpp).
#pragma once

#include "tests/support/child_process.h"
#include "tests/support/ending_cases.h"
#include "tests/support/image.h"

#include <csignal>
#include <memory>
#include <string>

class ProbeSession
{
  public:
    virtual ~ProbeSession() = default;

    // Starts the probe (or the program) and waits until its window is
    // there: false (with the reason as a test failure) when it does not
    // come.
    virtual bool Start() = 0;
    // Ends the probe if it still runs, so that Start may begin a new one.
    virtual void Stop() = 0;

    // Asks for a new client size, as a drag of the border would; it may
    // arrive later.
    virtual void Resize(int width, int height) = 0;
    // Waits until the display system gives the window this size, whether or
    // not the program has heard of it yet.
    virtual bool WaitForSize(int width, int height) = 0;
    // Minimises the window, and restores it as a taskbar would: only where
    // the kind of session says it can minimise.
    virtual void Minimise() = 0;
    virtual void Restore() = 0;
    // Covers the window with something else for a moment, then uncovers it;
    // returns whether that exposed it (the display system asked the program
    // to paint), which it does not where a compositor keeps the contents.
    virtual bool CoverAndUncover() = 0;
    // Asks the window to close, as its close box does.
    virtual void Close() = 0;

    // Presses Escape with these modifiers held.
    virtual void PressEscape(HeldModifiers modifiers) = 0;
    // Presses keys other than Escape (some with modifiers held) and uses the
    // mouse where the session has one.
    virtual void UseOtherInput() = 0;

    // What the window's client area shows now, at its current size.
    virtual Image Capture() = 0;
    // Whether the window is on the display now.
    virtual bool WindowShown() = 0;
    // The work the probe does while nothing happens, over the same stretch
    // of time everywhere: its processor ticks, or, where the probe is a page
    // inside a browser shared with the driver, the draws, frames and timers
    // the page itself asks for.
    virtual long WorkWhileIdle() { return TicksUsedWhileIdle(probe.pid); }

    // Keeps the probe from reading what the display system sends, as a
    // program busy with a long frame would be, until ReleaseEvents: what
    // comes meanwhile then waits for it all at once. Here the process is
    // stopped; false where that would not hold the window's events back.
    virtual bool HoldEvents() { return kill(probe.pid, SIGSTOP) == 0; }
    virtual void ReleaseEvents() { kill(probe.pid, SIGCONT); }

    // The running probe (or program): its process and what it has printed.
    Child probe;
};

// A display system the contract runs on.
struct SessionKind {
    const char *name;
    // What the probe prints on standard error about the surface it got.
    const char *surfaceLine;
    // xdg-shell, for one, has no minimised state.
    bool canMinimise;
    // A session on the display that the CTest fixture started.
    std::unique_ptr<ProbeSession> (*open)();
    // Whether SIGTERM is a close request there: Windows has no SIGTERM, and
    // Wine ends a program on it as Windows ends one from outside.
    bool terminateSignalCloses = true;
    // Whether a window with a caption keeps a smallest size of its own, as
    // Windows keeps room for the caption's buttons.
    bool keepsAMinimumSize = false;
    // Whether a window that grows may be painted a second time for the strip
    // it gained: under Wine the X server's Expose of the enlarged window
    // reaches the program as a WM_PAINT of its own, a moment after the paint
    // at the new size, and no program can tell it from that strip being
    // uncovered.
    bool growingMayExposeAgain = false;
    // A session that runs the program itself in the probe's place, its
    // window titled "Halvenor", for the program's ways out; null where the
    // program has a suite of its own there (the web's, in tests/web/).
    std::unique_ptr<ProbeSession> (*openProgram)() = nullptr;
};

// X11 under the window manager of the x_display fixture (openbox, or mutter
// under x_display_mutter), through Xlib and XTest.
extern const SessionKind kX11Session;
// Wayland on the wayland_compositor fixture's headless sway, through
// swaymsg, grim and a virtual keyboard.
extern const SessionKind kWaylandSession;
// Windows: the 32-bit and the 64-bit build's probe under Wine, each session
// on a display and a copy of the wine_prefix fixture's prefix of its own.
extern const SessionKind kWineI686Session;
extern const SessionKind kWineX8664Session;
// The web build's probe page in headless Chromium and Firefox, each
// session with a browser of its own, through tests/web/probe_driver.mjs.
extern const SessionKind kWebChromiumSession;
extern const SessionKind kWebFirefoxSession;
