// The program on a working Wayland compositor (the shared headless sway),
// with no X server at all: the picture, resizing and the output's scale,
// sizes beyond what the GL can draw, finding the compositor, a key held
// early, and idling after a change of scale. Its ways out, and what it
// keeps out of its process, are program_sessions_test's; the toolkit's
// contract there is the contract suite's; compositors that fail or differ
// are wayland_faults_test's.
#include "tests/support/ending_cases.h"
#include "tests/support/gl_limits.h"
#include "tests/support/program_run.h"
#include "tests/support/snapshot_frame.h"
#include "tests/support/sway_window_test.h"
#include "tests/support/toolkit_probe.h"
#include "tests/support/waiting.h"
#include "tests/support/wayland_session.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

namespace
{

constexpr int kTimeoutMs = 10000;
constexpr int kQuietMs = 400;
const char *const kProgramTitle = "Halvenor";
const char *const kEscape = "\x1b";

class WaylandTest : public SwayWindowTest
{
  protected:
    Lines SettledLines(size_t expected)
    {
        WaitForOutputLines(child, expected, kTimeoutMs);
        SettleChild(child, kQuietMs, kTimeoutMs);
        return OutputLines(child);
    }
};

TEST_F(WaylandTest, ShowsExactlyTheSnapshotFrameAtFirstAndAfterAResize)
{
    Start(ProgramUnderTest(), kProgramTitle);
    ExpectShows(SnapshotFrame(250, 250), 250, 250);
    ResizeTitled(sway, kProgramTitle, 400, 300);
    ExpectShows(SnapshotFrame(400, 300), 400, 300);
    EXPECT_EQ(ExitCode(child, 0), -1) << "ended";
    EXPECT_EQ(child.errText, "");
}

// At output scale 2 a 250 x 250 window covers 500 x 500 pixels, each one
// drawn, at first and after a resize.
TEST_F(WaylandTest, AtOutputScaleTwoDrawsEveryPixelAtFirstAndAfterAResize)
{
    ASSERT_TRUE(SwayCommand(sway, "output HEADLESS-1 scale 2"));
    Start(ProgramUnderTest(), kProgramTitle);
    ExpectShows(SnapshotFrame(500, 500), 250, 250);
    ResizeTitled(sway, kProgramTitle, 200, 150);
    ExpectShows(SnapshotFrame(400, 300), 200, 150);
    EXPECT_EQ(child.errText, "");
}

// Sway keeps a floating window within the largest size the client gives,
// once its own largest floating size (the output's) is lifted: the window
// stays within what the GL can draw, in logical units at the output's scale,
// the program survives, and back at 300 x 300 it shows the snapshot's frame.
// (Once, 32767 x 32767 ended it with SIGSEGV.) Each row draws a frame of
// gigabytes at the limit: two rows only.
TEST_F(WaylandTest, StaysWithinTheLargestSizeTheGlCanDrawAtEachScale)
{
    ViewportLimit limit = LargestViewport();
    ASSERT_GT(limit.width, 0);
    ASSERT_GT(limit.height, 0);
    const struct {
        int scale;
        int width, height; // asked for
    } rows[] = {
        {1, 32767, 32767},
        {2, limit.width / 2 + 1, limit.height / 2 + 1},
    };
    ASSERT_TRUE(SwayCommand(sway, "floating_maximum_size -1 x -1"));
    for (const auto &row : rows) {
        SCOPED_TRACE("scale " + std::to_string(row.scale) + ", " + std::to_string(row.width) +
                     " x " + std::to_string(row.height));
        ASSERT_TRUE(SwayCommand(sway, "output HEADLESS-1 scale " + std::to_string(row.scale)));
        Start(ProgramUnderTest(), kProgramTitle);
        ResizeTitled(sway, kProgramTitle, row.width, row.height);
        int width = 0, height = 0;
        EXPECT_TRUE(WaitUntil(
            [&] {
                return TitledSize(sway, kProgramTitle, &width, &height) &&
                       width == limit.width / row.scale && height == limit.height / row.scale;
            },
            kTimeoutMs))
            << width << " x " << height;
        Pause(1500);
        ASSERT_EQ(ExitCode(child, 0), -1) << "it ended (-2: by a signal): " << child.errText;

        ResizeTitled(sway, kProgramTitle, 300, 300);
        ExpectShows(SnapshotFrame(300 * row.scale, 300 * row.scale), 300, 300);
        ASSERT_TRUE(StartKeyboard(keyboard, sway, {}));
        ASSERT_TRUE(TypeKeys(keyboard, kEscape));
        EXPECT_EQ(ExitCode(child, kTimeoutMs), 0);
        EXPECT_EQ(child.errText, "");
        StopChild(child);
        StopKeyboard(keyboard);
        ASSERT_TRUE(WaitForTitle(sway, kProgramTitle, false, kTimeoutMs));
    }
    // Back to sway's own: the output's size.
    EXPECT_TRUE(SwayCommand(sway, "floating_maximum_size 0 x 0"));
}

// The buffer follows the output's scale while the program runs: every
// pixel drawn at scale 2, and back to one pixel per unit at scale 1.
TEST_F(WaylandTest, ScaleChangeWhileRunningRedrawsTheExactFrame)
{
    Start(ProgramUnderTest(), kProgramTitle);
    ExpectShows(SnapshotFrame(250, 250), 250, 250);
    ASSERT_TRUE(SwayCommand(sway, "output HEADLESS-1 scale 2"));
    ExpectShows(SnapshotFrame(500, 500), 250, 250);
    ASSERT_TRUE(SwayCommand(sway, "output HEADLESS-1 scale 1"));
    ExpectShows(SnapshotFrame(250, 250), 250, 250);
    EXPECT_EQ(ExitCode(child, 0), -1) << "ended";
    EXPECT_EQ(child.errText, "");
}

// Each change of scale is one reshape, in pixels, and one paint.
TEST_F(WaylandTest, ScaleChangeReshapesOnceInPixelsAndPaintsOnce)
{
    Start(TOOLKIT_PROBE, kProbeTitle);
    ASSERT_EQ(SettledLines(2), (Lines{"reshape 250 250", "paint"})) << child.errText;
    ASSERT_TRUE(SwayCommand(sway, "output HEADLESS-1 scale 2"));
    EXPECT_EQ(SettledLines(4), (Lines{"reshape 250 250", "paint", "reshape 500 500", "paint"}));
    ASSERT_TRUE(SwayCommand(sway, "output HEADLESS-1 scale 1"));
    EXPECT_EQ(SettledLines(6), (Lines{"reshape 250 250", "paint", "reshape 500 500", "paint",
                                      "reshape 250 250", "paint"}));
    EXPECT_EQ(child.errText, std::string(kDoubleBufferedSurface) + "\n");
}

// The compositor's socket is found from a name in the runtime folder and from
// an absolute path without one.
TEST_F(WaylandTest, FindsTheCompositorByNameOrByPath)
{
    std::string name = sway.display.substr(sway.display.rfind('/') + 1);
    const std::vector<std::string> environments[] = {
        {"WAYLAND_DISPLAY=" + name, "XDG_RUNTIME_DIR=" + sway.runtimeDir},
        {"WAYLAND_DISPLAY=" + sway.display, "XDG_RUNTIME_DIR="},
    };
    for (const std::vector<std::string> &environment : environments) {
        SCOPED_TRACE(environment[0] + " " + environment[1]);
        child = StartChild({ProgramUnderTest()}, "", environment);
        EXPECT_TRUE(WaitForTitle(sway, kProgramTitle, true, kTimeoutMs)) << child.errText;
        CloseTitled(sway, kProgramTitle);
        EXPECT_EQ(ExitCode(child, kTimeoutMs), 0);
        EXPECT_EQ(child.errText, "");
        StopChild(child);
        ASSERT_TRUE(WaitForTitle(sway, kProgramTitle, false, kTimeoutMs));
    }
}

// A key already held on the keyboard when the window first gets it (the
// enter event lists it as pressed) ends nothing, even when it is Escape;
// the next press of Escape does, as on X11. The keymap is compiled only at
// the first key, so a held key is also the first that the keyboard code
// sees.
class HeldKeyTest : public WaylandTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(HeldKeyTest, HeldAtFirstFocusEndsNothingUntilEscapeIsPressed)
{
    ASSERT_TRUE(StartKeyboard(keyboard, sway, {}, GetParam()));
    Start(ProgramUnderTest(), kProgramTitle);
    ExpectShows(SnapshotFrame(250, 250), 250, 250);
    Pause(kQuietMs);
    ASSERT_EQ(ExitCode(child, 0), -1) << "ended by the key held before it opened";
    ASSERT_TRUE(TypeKeys(keyboard, kEscape));
    EXPECT_EQ(ExitCode(child, kTimeoutMs), 0);
    EXPECT_EQ(child.errText, "");
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldKeyTest, ::testing::Values("a", "Escape"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param);
                         });

// The program, shown and then left alone after a change of scale (at scale
// 2), sleeps: no processor time, and nothing on standard error.
TEST_F(WaylandTest, IdleAfterAScaleChangeUsesNoCpuAndWritesNothing)
{
    Start(ProgramUnderTest(), kProgramTitle);
    ASSERT_TRUE(SwayCommand(sway, "output HEADLESS-1 scale 2"));
    ExpectShows(SnapshotFrame(500, 500), 250, 250);
    EXPECT_EQ(TicksUsedWhileIdle(child.pid), 0);
    EXPECT_EQ(ExitCode(child, 0), -1) << "ended";
    EXPECT_EQ(child.errText, "");
}

} // namespace
