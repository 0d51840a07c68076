// The program on a real Wayland compositor (headless sway), with no X
// server at all: the picture, resizing and scaling, finding the compositor,
// a key held early, and the compositors and settings it must refuse, in its
// own name. The
// toolkit's contract there is the contract suite's.
#include "tests/support/program_run.h"
#include "tests/support/snapshot_frame.h"
#include "tests/support/sway_window_test.h"
#include "tests/support/waiting.h"
#include "tests/support/wayland_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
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

// The "Error" box's text: SDL shows the box on Wayland through zenity, a
// child of the program's with the text among its arguments. Empty while
// there is none.
std::string ErrorBoxText(pid_t program)
{
    std::ifstream children("/proc/" + std::to_string(program) + "/task/" + std::to_string(program) +
                           "/children");
    for (pid_t child; children >> child;) {
        std::ifstream command("/proc/" + std::to_string(child) + "/cmdline");
        std::vector<std::string> arguments;
        for (std::string argument; std::getline(command, argument, '\0');)
            arguments.push_back(argument);
        if (arguments.empty() || arguments[0].find("zenity") == std::string::npos)
            continue;
        for (size_t i = 1; i + 1 < arguments.size(); ++i)
            if (arguments[i] == "--text")
                return arguments[i + 1];
    }
    return "";
}

// Conditions where the program must say what is wrong and end with status 1.
TEST(WaylandRefusals, NoCompositorAtTheNamedSocketGetsOneLineAndStatusOne)
{
    Child program = StartChild({ProgramUnderTest()}, "",
                               {"WAYLAND_DISPLAY=/nonexistent/wayland-0", "XDG_RUNTIME_DIR="});
    EXPECT_EQ(ExitCode(program, kTimeoutMs), 1);
    EXPECT_EQ(program.errText.rfind("Halvenor: ", 0), 0u) << program.errText;
    EXPECT_EQ(LineCount(program.errText), 1) << program.errText;
}

// A compositor that refuses what the window needs: the line (and, where a
// box is shown, the box) begins with the program's name. Before, every one
// began "(null): ".
struct Refusal {
    const char *name;
    const char *compositor; // a compositor of the test's own, or null for the shared sway
    const char *setting;    // one more NAME=VALUE for the program, or null
    const char *what;       // what the line says went wrong
    bool box;               // whether the "Error" box shows too
};

const Refusal kRefusals[] = {
    {"no xdg-shell", "weston-fullscreen", nullptr,
     "cannot open the window (the Wayland compositor offers no xdg-shell)", false},
    {"no EGL driver", nullptr, "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json",
     "the display offers no OpenGL surface (EGL cannot start on the Wayland display)", true},
};

TEST(WaylandRefusals, EachRefusalSaysWhatWentWrongInTheProgramsNameWithStatusOne)
{
    for (const Refusal &refusal : kRefusals) {
        SCOPED_TRACE(refusal.name);
        Compositor compositor;
        ASSERT_TRUE(refusal.compositor ? StartCompositor(compositor, refusal.compositor)
                                       : SharedCompositor(compositor));
        std::vector<std::string> environment = ClientEnvironment(compositor);
        if (refusal.setting)
            environment.push_back(refusal.setting);
        Child program = StartChild({ProgramUnderTest()}, "", environment);
        if (refusal.box) {
            std::string text;
            EXPECT_TRUE(WaitUntil(
                [&] {
                    text = ErrorBoxText(program.pid);
                    return !text.empty();
                },
                kTimeoutMs))
                << "no box";
            EXPECT_EQ(text.rfind("Halvenor: ", 0), 0u) << text;
            EXPECT_NE(text.find(refusal.what), std::string::npos) << text;
            EXPECT_TRUE(WaitForTitle(compositor, "Error", true, kTimeoutMs));
            EXPECT_EQ(ExitCode(program, 0), -1) << "ended before the box was closed";
            CloseTitled(compositor, "Error");
        }
        EXPECT_EQ(ExitCode(program, kTimeoutMs), 1);
        EXPECT_EQ(program.errText.rfind("Halvenor: ", 0), 0u) << program.errText;
        EXPECT_NE(program.errText.find(refusal.what), std::string::npos) << program.errText;
        EXPECT_EQ(LineCount(program.errText), 1) << program.errText;
        StopChild(program);
        if (refusal.compositor)
            StopCompositor(compositor);
    }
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
