// The Windows probe (toolkit_probe.exe of the 32-bit or the 64-bit build),
// or the program (halvenor.exe), under Wine, on a display and a prefix copy of the session's own:
// openbox frames the window Wine makes, XTest types at it.
#include "tests/support/probe_session.h"
#include "tests/support/program_run.h"
#include "tests/support/toolkit_probe.h"
#include "tests/support/wine_session.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

// After GoogleTest, whose names Xlib's macros would break.
#include <X11/Xlib.h>

#include <unistd.h>

namespace
{

constexpr int kTimeoutMs = 20000;

// The display and prefix start with the first Start and last until the destructor, so a Stop
// followed by a Start replaces only the process. window is 0 until Start finds the titled window,
// and again after Stop.
class WineProbeSession : public ProbeSession
{
  public:
    // The program at this path in the build's tree, with its window's title.
    WineProbeSession(const char *buildDir, const char *program, const char *title)
        : probePath(std::string(buildDir) + "/" + program), title(title)
    {
    }
    ~WineProbeSession() override
    {
        // Stop still uses wine.x, so it has to come before the session itself is ended.
        Stop();
        StopWineSession(wine);
    }

    bool Start() override
    {
        // Checked before anything is launched, so a missing build fails at once with instructions
        // instead of after the wait for a window.
        if (access(probePath.c_str(), R_OK) != 0) {
            ADD_FAILURE() << probePath << " is missing: build the Windows presets "
                          << "(scripts/test.sh does)";
            return false;
        }
        // A null wine.x means no session is up, so a Start after a failed one tries again, and a
        // Start after Stop reuses the running one.
        if (!wine.x) {
            StartWineSession(wine, "base");
            if (!wine.x)
                return false;
        }
        probe = StartWineChild(wine, probePath);
        window = WaitForWindow(wine.x, title, kTimeoutMs);
        // EXPECT records the failure and goes on to the return; ASSERT would not compile in a
        // function that returns a value.
        EXPECT_NE(window, 0u) << "no window titled " << title << "; it says: " << probe.errText;
        return window != 0u;
    }

    void Stop() override
    {
        StopChild(probe);
        // The destructor also calls this when Start never brought up a display, hence the test.
        if (wine.x)
            SyncDisplay(wine.x);
        window = 0u;
    }

    void Resize(int width, int height) override { ResizeWindow(wine.x, window, width, height); }
    bool WaitForSize(int width, int height) override
    {
        return WaitForClientSize(wine.x, window, width, height, kTimeoutMs);
    }
    void Minimise() override { MinimiseWindow(wine.x, window); }
    void Restore() override { RestoreWindow(wine.x, window); }

    // The leading :: in the body is needed: unqualified, the name would find this member, which
    // takes no arguments.
    bool CoverAndUncover() override
    {
        // No compositing manager here: the server exposes the window Wine
        // draws in, and Wine turns that into a WM_PAINT.
        bool exposed = ::CoverAndUncover(wine.x, ClientArea());
        EXPECT_TRUE(exposed);
        return exposed;
    }

    void Close() override { CloseWindowByManager(wine.x, window); }

    void PressEscape(HeldModifiers modifiers) override
    {
        // Both flags give Shift then Control; neither gives an empty list, a plain Escape.
        std::vector<unsigned long> held;
        if (modifiers.shift)
            held.push_back(XK_Shift_L);
        if (modifiers.control)
            held.push_back(XK_Control_L);
        PressKeyWith(wine.x, window, XK_Escape, held);
    }

    // 100 keys that are neither Escape nor a system key (F10 and Alt open
    // the window menu), then the mouse.
    void UseOtherInput() override
    {
        std::vector<std::pair<unsigned long, std::vector<unsigned long>>> keys;
        // Keysyms of Latin letters and digits equal their ASCII codes, so a loop can step through
        // them. Each letter goes in twice, plain and with Shift.
        for (unsigned long key = XK_a; key <= XK_z; ++key) {
            keys.push_back({key, {}});
            keys.push_back({key, {XK_Shift_L}});
        }
        for (unsigned long key = XK_0; key <= XK_9; ++key)
            keys.push_back({key, {}});
        for (unsigned long key :
             {XK_F1, XK_F2, XK_F3, XK_F4, XK_F5, XK_F6, XK_F7, XK_F8, XK_F9, XK_F11, XK_F12})
            keys.push_back({key, {}});
        for (unsigned long key :
             {XK_space,     XK_Return,     XK_Tab,   XK_BackSpace, XK_Left,        XK_Right,
              XK_Up,        XK_Down,       XK_Home,  XK_End,       XK_Prior,       XK_Next,
              XK_Insert,    XK_Delete,     XK_minus, XK_equal,     XK_bracketleft, XK_bracketright,
              XK_semicolon, XK_apostrophe, XK_grave, XK_backslash, XK_comma,       XK_period,
              XK_slash,     XK_KP_Add})
            keys.push_back({key, {}});
        keys.push_back({XK_q, {XK_Control_L}});
        // 26 letters twice make 52, 10 digits 62, 11 function keys 73, 26 other keys 99, and
        // Control with Q 100. Adding or dropping a key means changing this number.
        EXPECT_EQ(keys.size(), 100u);
        for (const auto &[key, modifiers] : keys)
            PressKeyWith(wine.x, window, key, modifiers);
        UseMouse(wine.x, window);
    }

    Image Capture() override { return CaptureWindow(wine.x, ClientArea()); }
    bool WindowShown() override { return WindowIsViewable(wine.x, window); }

  private:
    // Looked up from window at each use rather than stored, so it needs no resetting when a new
    // Start changes window.
    Window ClientArea() { return Win32ClientArea(wine.x, window); }

    std::string probePath;
    const char *title;
    WineSession wine;
    Window window = 0u;
};

constexpr const char *kProbe = "tests/toolkit_probe.exe";
constexpr const char *kProgram = "app/halvenor.exe";

// Opening only builds the object; Wine is not started until Start is called.
std::unique_ptr<ProbeSession> OpenWineI686Session()
{
    return std::make_unique<WineProbeSession>(HALVENOR_WINDOWS_I686_DIR, kProbe, kProbeTitle);
}

std::unique_ptr<ProbeSession> OpenWineX8664Session()
{
    return std::make_unique<WineProbeSession>(HALVENOR_WINDOWS_X86_64_DIR, kProbe, kProbeTitle);
}

std::unique_ptr<ProbeSession> OpenWineI686ProgramSession()
{
    return std::make_unique<WineProbeSession>(HALVENOR_WINDOWS_I686_DIR, kProgram, "Halvenor");
}

std::unique_ptr<ProbeSession> OpenWineX8664ProgramSession()
{
    return std::make_unique<WineProbeSession>(HALVENOR_WINDOWS_X86_64_DIR, kProgram, "Halvenor");
}

} // namespace

// The values are matched to SessionKind's fields by position: here SIGTERM is no close request, a
// smallest size is kept, and growing may expose again. Swapping two of these flags would still
// compile.
const SessionKind kWineI686Session = {
    "Wine_i686", "surface single-buffered", true, OpenWineI686Session, false, true,
    true,        OpenWineI686ProgramSession};
const SessionKind kWineX8664Session = {
    "Wine_x86_64", "surface single-buffered",  true, OpenWineX8664Session, false, true,
    true,          OpenWineX8664ProgramSession};
