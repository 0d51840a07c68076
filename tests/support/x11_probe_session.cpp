// The probe, or the program, on the X display that the fixture started: a
// window manager (openbox, mutter or i3) frames it, XTest types at it.
#include "tests/support/probe_session.h"
#include "tests/support/program_run.h"
#include "tests/support/toolkit_probe.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <utility>

namespace
{

// Ten seconds, the limit for the wait for the window to appear, to reach a size, or to leave the
// manager's client list.
constexpr int kTimeoutMs = 10000;

// The display connection lasts as long as the object, while the child and its window id last from
// Start to Stop. The member functions in between pass both to the helpers of x_session.h, so they
// need a Start that returned true.
class X11ProbeSession : public ProbeSession
{
  public:
    X11ProbeSession(std::string path, const char *title)
        : path(std::move(path)), title(title), display(OpenTestDisplay())
    {
    }
    ~X11ProbeSession() override
    {
        // Stop still uses the connection, so it has to run before CloseTestDisplay.
        Stop();
        CloseTestDisplay(display);
    }

    bool Start() override
    {
        // The constructor cannot report a failed connection, so a null display is turned into a
        // test failure here, before any Xlib call would dereference it.
        if (!display) {
            ADD_FAILURE() << "no X display: run the tests through ctest";
            return false;
        }
        probe = StartChild({path}, TestDisplayName());
        window = WaitForWindow(display, title, kTimeoutMs);
        EXPECT_NE(window, 0u) << "no window titled " << title << "; it says: " << probe.errText;
        return window != 0u;
    }

    void Stop() override
    {
        StopChild(probe);
        // The program has to be stopped first: the manager drops the window from its list only
        // once the window is gone. With window 0, after a failed Start or an earlier Stop, the
        // wait returns at once.
        if (display) {
            SyncDisplay(display);
            WaitUntilUnmanaged(display, window, kTimeoutMs);
        }
        window = 0u;
    }

    void Resize(int width, int height) override { ResizeWindow(display, window, width, height); }
    bool WaitForSize(int width, int height) override
    {
        return WaitForClientSize(display, window, width, height, kTimeoutMs);
    }
    void Minimise() override { MinimiseWindow(display, window); }
    void Restore() override { RestoreWindow(display, window); }

    bool CoverAndUncover() override
    {
        // The leading :: selects the helper from x_session.h; the bare name would find this member
        // function, which takes no arguments.
        bool exposed = ::CoverAndUncover(display, window);
        // A compositing manager (mutter) keeps the window's contents; any
        // other manager lets the server expose it.
        EXPECT_EQ(exposed, !CompositingManagerRuns(display));
        return exposed;
    }

    void Close() override { CloseWindowByManager(display, window); }

    void PressEscape(HeldModifiers modifiers) override
    {
        PressKey(display, window, XK_Escape, modifiers.shift, modifiers.control);
    }

    void UseOtherInput() override
    {
        // XK_Z is sent without Shift, so on a usual layout the program receives a lower-case z.
        // Control+Q and the mouse follow after these ten.
        const unsigned long keys[] = {XK_Return, XK_space, XK_Left, XK_Right, XK_Up,
                                      XK_Down,   XK_a,     XK_Z,    XK_1,     XK_F1};
        for (unsigned long key : keys)
            PressKey(display, window, key, false, false);
        PressKey(display, window, XK_q, false, true);
        UseMouse(display, window);
    }

    Image Capture() override { return CaptureWindow(display, window); }
    bool WindowShown() override { return WindowIsViewable(display, window); }

  private:
    std::string path;
    // Not copied: the string must outlive the session, as a literal does.
    const char *title;
    Display *display;
    // 0 whenever no window is known: before Start, after a Start that timed out, and after Stop.
    Window window = 0u;
};

std::unique_ptr<ProbeSession> OpenX11Session()
{
    return std::make_unique<X11ProbeSession>(TOOLKIT_PROBE, kProbeTitle);
}

std::unique_ptr<ProbeSession> OpenX11ProgramSession()
{
    return std::make_unique<X11ProbeSession>(ProgramUnderTest(), "Halvenor");
}

} // namespace

const SessionKind kX11Session = {
    "X11", "surface single-buffered", true, OpenX11Session, true, false,
    false, OpenX11ProgramSession};
