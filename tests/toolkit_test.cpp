// The toolkit's contract, checked on a real X display with a window manager:
// which handler calls each window event gives, and how the program ends.
#include "tests/support/cube_picture.h"
#include "tests/support/program_run.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

using Lines = std::vector<std::string>;

namespace
{

// Long enough for the server, the window manager and the program to pass
// every consequence of an action along.
constexpr int kQuietMs = 400;
constexpr int kTimeoutMs = 10000;

// What the probe paints: its clear colour, all over.
constexpr Pixel kProbeColour = {0, 128, 255};

int PixelsNotShowing(const Image &image, Pixel colour)
{
    int wrong = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            wrong += !Near(image.At(x, y), colour);
    return wrong;
}

class ToolkitTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        display = OpenTestDisplay();
        ASSERT_NE(display, nullptr);
        StartProbe();
    }

    // A fresh probe, past its start-up reshape and paint.
    void StartProbe()
    {
        probe = StartChild({TOOLKIT_PROBE}, TestDisplayName());
        window = WaitForWindow(display, "Toolkit probe", kTimeoutMs);
        ASSERT_NE(window, 0u) << probe.errText;
        taken = 0;
        ASSERT_TRUE(Settle(2)) << probe.errText;
        taken = OutputLines(probe).size();
    }

    void TearDown() override
    {
        StopChild(probe);
        CloseTestDisplay(display);
    }

    // Waits for the lines expected since the last NewLines, then until the
    // probe has been quiet for a while, so that extra lines are seen too;
    // false if it died.
    bool Settle(size_t expected)
    {
        WaitForOutputLines(probe, taken + expected, kTimeoutMs);
        SettleChild(probe, kQuietMs, kTimeoutMs);
        return probe.pid > 0 && waitpid(probe.pid, nullptr, WNOHANG) == 0;
    }

    // The lines printed since the last call.
    Lines NewLines()
    {
        Lines all = OutputLines(probe);
        Lines fresh(all.begin() + static_cast<long>(taken), all.end());
        taken = all.size();
        return fresh;
    }

    Lines After(void (*action)(Display *, Window), size_t expected)
    {
        action(display, window);
        Settle(expected);
        return NewLines();
    }

    Display *display = nullptr;
    Window window = 0u;
    Child probe;
    size_t taken = 0;
};

TEST_F(ToolkitTest, StartUpReshapesOnceThenPaintsOnce)
{
    EXPECT_EQ(OutputLines(probe), (Lines{"reshape 250 250", "paint"})) << probe.errText;
    // Single-buffered unless asked otherwise, with the depth buffer asked for.
    EXPECT_NE(probe.errText.find("surface single-buffered"), std::string::npos) << probe.errText;
    Geometry client = ClientGeometry(display, window);
    EXPECT_EQ(client.width, 250);
    EXPECT_EQ(client.height, 250);
}

TEST_F(ToolkitTest, EachSizeChangeReshapesAndPaintsOnce)
{
    const int sizes[][2] = {{400, 300}, {120, 500}, {1, 1}, {250, 250}};
    for (const auto &size : sizes) {
        ResizeWindow(display, window, size[0], size[1]);
        Settle(2);
        std::string reshape = "reshape " + std::to_string(size[0]) + " " + std::to_string(size[1]);
        EXPECT_EQ(NewLines(), (Lines{reshape, "paint"}));
    }
}

TEST_F(ToolkitTest, BurstOfSizeChangesPaintsOnlyTheFinalSize)
{
    for (int width = 260; width <= 450; width += 10)
        ResizeWindow(display, window, width, 300);
    Settle(2);
    ExpectBurstOutcome(NewLines(), "reshape 450 300");
}

TEST_F(ToolkitTest, MinimiseReshapesToZeroAndRestorePaintsAgain)
{
    ResizeWindow(display, window, 320, 240);
    Settle(2);
    NewLines();
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_EQ(After(MinimiseWindow, 1), (Lines{"reshape 0 0"}));
        ASSERT_EQ(After(RestoreWindow, 2), (Lines{"reshape 320 240", "paint"}));
    }
}

TEST_F(ToolkitTest, SizeChangedWhileMinimisedArrivesOnRestoreWithOnePaint)
{
    ASSERT_EQ(After(MinimiseWindow, 1), (Lines{"reshape 0 0"}));
    ResizeWindow(display, window, 400, 300);
    ASSERT_TRUE(WaitForClientSize(display, window, 400, 300, kTimeoutMs));
    Settle(0);
    EXPECT_EQ(NewLines(), Lines{}) << "handlers called while minimised";

    EXPECT_EQ(After(RestoreWindow, 2), (Lines{"reshape 400 300", "paint"}));
    Image shown = CaptureWindow(display, window);
    ASSERT_EQ(shown.width, 400);
    ASSERT_EQ(shown.height, 300);
    EXPECT_EQ(PixelsNotShowing(shown, kProbeColour), 0) << "of 120000 still show the old frame";
}

// Where a compositing manager keeps the window's contents, uncovering it
// exposes nothing and there is nothing to paint; elsewhere the exposure
// paints once. Either way the window shows its picture afterwards.
TEST_F(ToolkitTest, UncoveringPaintsOnceWhenExposedWithoutReshaping)
{
    bool exposed = CoverAndUncover(display, window);
    EXPECT_EQ(exposed, !CompositingManagerRuns(display));
    Settle(exposed ? 1 : 0);
    EXPECT_EQ(NewLines(), exposed ? Lines{"paint"} : Lines{});
    EXPECT_EQ(PixelsNotShowing(CaptureWindow(display, window), kProbeColour), 0);
}

TEST_F(ToolkitTest, OtherKeysAndTheMouseDoNothing)
{
    const unsigned long keys[] = {XK_Return, XK_space, XK_Left, XK_Right, XK_Up,
                                  XK_Down,   XK_a,     XK_Z,    XK_1,     XK_F1};
    for (unsigned long key : keys)
        PressKey(display, window, key, false, false);
    PressKey(display, window, XK_q, false, true);
    UseMouse(display, window);
    ASSERT_TRUE(Settle(0)) << "the probe ended";
    EXPECT_EQ(NewLines(), Lines{});
}

TEST_F(ToolkitTest, EscapeEndsTheProcessAtOnceWithStatusZero)
{
    const bool modifiers[][2] = {{false, false}, {true, false}, {false, true}};
    for (const auto &mods : modifiers) {
        SCOPED_TRACE(::testing::Message() << "shift " << mods[0] << ", control " << mods[1]);
        if (probe.pid < 0) {
            ASSERT_NO_FATAL_FAILURE(StartProbe());
        }
        PressKey(display, window, XK_Escape, mods[0], mods[1]);
        EXPECT_EQ(ExitCode(probe, kTimeoutMs), 0);
        // Ended inside the toolkit: the loop never returned.
        EXPECT_EQ(NewLines(), Lines{});
        StopChild(probe);
        SyncDisplay(display);
    }
}

TEST_F(ToolkitTest, CloseBoxReturnsFromTheLoopAndEndsWithStatusZero)
{
    CloseWindowByManager(display, window);
    EXPECT_EQ(ExitCode(probe, kTimeoutMs), 0);
    EXPECT_EQ(NewLines(), (Lines{"loop returned"}));
}

TEST_F(ToolkitTest, InterruptAndTerminateAreCloseRequests)
{
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        if (probe.pid < 0) {
            ASSERT_NO_FATAL_FAILURE(StartProbe());
        }
        kill(probe.pid, signal);
        EXPECT_EQ(ExitCode(probe, kTimeoutMs), 0);
        EXPECT_EQ(NewLines(), (Lines{"loop returned"}));
        StopChild(probe);
    }
}

} // namespace
