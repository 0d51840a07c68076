// The probe, or the program, on the fixture's headless sway: sway resizes, hides and closes
// its window, grim reads the output, a virtual keyboard types at it.
#include "tests/support/probe_session.h"
#include "tests/support/program_run.h"
#include "tests/support/toolkit_probe.h"
#include "tests/support/waiting.h"
#include "tests/support/wayland_session.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{

constexpr int kTimeoutMs = 10000;

class WaylandProbeSession : public ProbeSession
{
  public:
    WaylandProbeSession(std::string path, const char *title)
        : path(std::move(path)), title(title), reachable(SharedCompositor(sway))
    {
    }
    ~WaylandProbeSession() override { Stop(); }

    bool Start() override
    {
        if (!reachable) {
            ADD_FAILURE() << "no compositor: run the tests through ctest";
            return false;
        }
        probe = StartChild({path}, "", ClientEnvironment(sway));
        width = 250;
        height = 250;
        bool shown = WaitForTitle(sway, title, true, kTimeoutMs);
        EXPECT_TRUE(shown) << "no window titled " << title << "; it says: " << probe.errText;
        return shown;
    }

    void Stop() override
    {
        StopChild(probe);
        StopKeyboard(keyboard);
        if (reachable) {
            EXPECT_TRUE(WaitForTitle(sway, title, false, kTimeoutMs));
        }
    }

    void Resize(int newWidth, int newHeight) override
    {
        ResizeTitled(sway, title, newWidth, newHeight);
        width = newWidth;
        height = newHeight;
    }
    // Sway has applied a resize to its own tree by the time swaymsg returns.
    bool WaitForSize(int, int) override { return true; }
    // xdg-shell has no minimised state (kWaylandSession says so).
    void Minimise() override { ADD_FAILURE() << "Wayland windows cannot be minimised"; }
    void Restore() override { ADD_FAILURE() << "Wayland windows cannot be minimised"; }

    // Another workspace hides the window; sway keeps what it showed, so
    // coming back exposes nothing.
    bool CoverAndUncover() override
    {
        EXPECT_TRUE(SwayCommand(sway, "workspace covering"));
        Pause(100);
        EXPECT_TRUE(SwayCommand(sway, "workspace back_and_forth"));
        return false;
    }

    void Close() override { CloseTitled(sway, title); }

    // Modifiers are held by the keyboard from its start to its end, so each
    // press gets a keyboard of its own.
    void PressEscape(HeldModifiers modifiers) override
    {
        std::vector<std::string> held;
        if (modifiers.shift)
            held.push_back("shift");
        if (modifiers.control)
            held.push_back("ctrl");
        Type("\x1b", held);
    }

    // Wayland gives test clients no pointer to move; keys only.
    void UseOtherInput() override
    {
        Type("aqzAQZ019 \n\t.,;/-=[]'`", {});
        Type("q", {"ctrl"});
    }

    // The window sits at the output's top-left corner, at its last size.
    Image Capture() override { return CaptureCorner(sway, width, height); }
    bool WindowShown() override { return WaitForTitle(sway, title, true, 0); }

  private:
    void Type(const std::string &keys, const std::vector<std::string> &held)
    {
        StopKeyboard(keyboard);
        ASSERT_TRUE(StartKeyboard(keyboard, sway, held));
        EXPECT_TRUE(TypeKeys(keyboard, keys));
    }

    std::string path;
    const char *title;
    Compositor sway;
    bool reachable;
    VirtualKeyboard keyboard;
    int width = 250, height = 250;
};

std::unique_ptr<ProbeSession> OpenWaylandSession()
{
    return std::make_unique<WaylandProbeSession>(TOOLKIT_PROBE, kProbeTitle);
}

std::unique_ptr<ProbeSession> OpenWaylandProgramSession()
{
    return std::make_unique<WaylandProbeSession>(ProgramUnderTest(), "Halvenor");
}

} // namespace

// Wayland offers no single-buffered window surface, so present must swap.
const SessionKind kWaylandSession = {
    "Wayland", kDoubleBufferedSurface,   false, OpenWaylandSession, true, false,
    false,     OpenWaylandProgramSession};
