// The program on a real Wayland compositor (headless sway), with no X
// server at all: the picture, resizing and scaling, finding the compositor,
// a key held early, and the compositors and settings it must refuse. The
// toolkit's contract there is the contract suite's.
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
