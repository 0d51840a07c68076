// The program on a real Wayland compositor (headless sway), with no X
// server at all: the picture, resizing and scaling, finding the compositor,
// a key held early, and the compositors and settings it must refuse. The
// toolkit's contract there is the contract suite's.
#include "tests/support/gl_limits.h"
#include "tests/support/program_run.h"
#include "tests/support/snapshot_frame.h"
#include "tests/support/sway_window_test.h"
#include "tests/support/waiting.h"
#include "tests/support/wayland_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/wait.h>

namespace
{

constexpr int kTimeoutMs = 10000;
const char *const kProgramTitle = "Halvenor";
const char *const kEscape = "\x1b";

int LineCount(const std::string &text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

using WaylandTest = SwayWindowTest;

TEST_F(WaylandTest, ShowsExactlyTheSnapshotFrameAtFirstAndAfterAResize)
{
    Start(ProgramUnderTest(), kProgramTitle);
    ExpectShows(SnapshotFrame(250, 250), 250, 250);
    ResizeTitled(sway, kProgramTitle, 400, 300);
    ExpectShows(SnapshotFrame(400, 300), 400, 300);
    EXPECT_EQ(ExitCode(child, 0), -1) << "ended";
    EXPECT_EQ(child.errText, "");
}

TEST_F(WaylandTest, AtOutputScaleTwoDrawsEveryPixel)
{
    ASSERT_TRUE(SwayCommand(sway, "output HEADLESS-1 scale 2"));
    Start(ProgramUnderTest(), kProgramTitle);
    // A 250 x 250 window covers 500 x 500 pixels, each one drawn.
    ExpectShows(SnapshotFrame(500, 500), 250, 250);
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

// A key already held on a virtual keyboard when the window first gets the
// keyboard used to end the program with SIGSEGV inside SDL.
TEST_F(WaylandTest, AKeyHeldAtFirstFocusDoesNoHarm)
{
    ASSERT_TRUE(StartKeyboard(keyboard, sway, {}, "a"));
    Start(ProgramUnderTest(), kProgramTitle);
    ExpectShows(SnapshotFrame(250, 250), 250, 250);
    ASSERT_EQ(ExitCode(child, 0), -1) << "ended while the key was held";
    ASSERT_TRUE(TypeKeys(keyboard, kEscape));
    EXPECT_EQ(ExitCode(child, kTimeoutMs), 0);
    EXPECT_EQ(child.errText, "");
}

// Conditions where the program must say what is wrong and end with status 1.
TEST(WaylandRefusals, NoCompositorAtTheNamedSocketGetsOneLineAndStatusOne)
{
    Child program = StartChild({ProgramUnderTest()}, "",
                               {"WAYLAND_DISPLAY=/nonexistent/wayland-0", "XDG_RUNTIME_DIR="});
    EXPECT_EQ(ExitCode(program, kTimeoutMs), 1);
    EXPECT_EQ(LineCount(program.errText), 1) << program.errText;
}

TEST(WaylandRefusals, DisplayOverridesOtherThanX11OrWaylandGetOneLineAndStatusOne)
{
    Compositor sway;
    ASSERT_TRUE(SharedCompositor(sway));
    for (const char *system : {"offscreen", "dummy", "kmsdrm", "waylnd"}) {
        SCOPED_TRACE(system);
        std::vector<std::string> environment = ClientEnvironment(sway);
        environment.push_back(std::string("HALVENOR_DISPLAY=") + system);
        Child program = StartChild({ProgramUnderTest()}, "", environment);
        EXPECT_EQ(ExitCode(program, kTimeoutMs), 1);
        EXPECT_EQ(LineCount(program.errText), 1) << program.errText;
        EXPECT_NE(program.errText.find("x11"), std::string::npos) << program.errText;
        EXPECT_NE(program.errText.find("wayland"), std::string::npos) << program.errText;
        StopChild(program);
    }
}

} // namespace
