// The program and the toolkit on a real Wayland compositor (headless sway),
// with no X server at all: the picture, resizing and scaling, the keys, the
// ways out, idling, and the compositors and settings it must refuse.
#include "tests/support/png_reader.h"
#include "tests/support/program_run.h"
#include "tests/support/wayland_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <thread>

using Lines = std::vector<std::string>;

namespace
{

constexpr int kTimeoutMs = 10000;
constexpr int kQuietMs = 400;
const char *const kProgramTitle = "Halvenor";
const char *const kProbeTitle = "Toolkit probe";
// What the probe writes on standard error about its surface; Wayland offers
// no single-buffered window surface, so present must swap.
const char *const kProbeSurfaceLine = "surface double-buffered, 16 depth bits\n";
const char *const kEscape = "\x1b";

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int LineCount(const std::string &text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// halvenor-snapshot's frame at this size in pixels.
Image SnapshotFrame(int width, int height)
{
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::string path = ::testing::TempDir() + "halvenor-wayland-" + size + ".png";
    Child snapshot = StartChild({HALVENOR_SNAPSHOT, path, size}, "");
    EXPECT_EQ(ExitCode(snapshot, kTimeoutMs), 0) << snapshot.errText;
    Image frame;
    EXPECT_TRUE(ReadPng(path, &frame)) << path;
    std::remove(path.c_str());
    return frame;
}

int DifferingBytes(const Image &a, const Image &b)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    int differing = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        differing += a.rgb[i] != b.rgb[i];
    return differing;
}

class WaylandTest : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(SharedCompositor(sway)) << "run the tests through ctest"; }

    void TearDown() override
    {
        StopChild(child);
        StopKeyboard(keyboard);
        SwayCommand(sway, "output HEADLESS-1 scale 1");
    }

    // Starts the program or the probe (after the test's keyboard, if it has
    // one) and waits for its window.
    void Start(const std::string &path, const char *title)
    {
        child = StartChild({path}, "", ClientEnvironment(sway));
        ASSERT_TRUE(WaitForTitle(sway, title, true, kTimeoutMs)) << child.errText;
    }

    // Waits until the window's corner of the output shows exactly the
    // expected frame; the frame's size is in pixels, the window's in
    // logical units.
    void ExpectShows(const Image &expected, int width, int height)
    {
        Image shown;
        for (int waited = 0; waited < kTimeoutMs; waited += 50) {
            shown = CaptureCorner(sway, width, height);
            if (DifferingBytes(shown, expected) == 0)
                break;
            Pause(50);
        }
        ASSERT_EQ(shown.width, expected.width);
        ASSERT_EQ(shown.height, expected.height);
        EXPECT_EQ(DifferingBytes(shown, expected), 0);
    }

    // The probe's output lines, once they stop coming.
    Lines SettledLines(size_t expected)
    {
        WaitForOutputLines(child, expected, kTimeoutMs);
        SettleChild(child, kQuietMs, kTimeoutMs);
        return OutputLines(child);
    }

    Compositor sway;
    VirtualKeyboard keyboard;
    Child child;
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

TEST_F(WaylandTest, BurstOfResizesPaintsTheFinalSizeOnce)
{
    Start(TOOLKIT_PROBE, kProbeTitle);
    ASSERT_EQ(SettledLines(2), (Lines{"reshape 250 250", "paint"})) << child.errText;
    for (int width = 260; width <= 450; width += 10)
        ResizeTitled(sway, kProbeTitle, width, 300);
    SettledLines(4);
    // Sway 1.7 now and then drops the last of a quick series of resizes (its
    // own tree then keeps the one before); asking once more, as the last step
    // of a drag would, settles it on the intended size. A size it already
    // has sends the program nothing.
    ResizeTitled(sway, kProbeTitle, 450, 300);
    Lines lines = SettledLines(4);
    lines.erase(lines.begin(), lines.begin() + 2);

    ExpectBurstOutcome(lines, "reshape 450 300");

    // The probe clears to (0, 0.5, 1): the whole of the final size shows it.
    Image shown = CaptureCorner(sway, 450, 300);
    ASSERT_EQ(shown.width, 450);
    ASSERT_EQ(shown.height, 300);
    int otherPixels = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            Pixel p = shown.At(x, y);
            otherPixels += !(p.red == 0 && (p.green == 127 || p.green == 128) && p.blue == 255);
        }
    EXPECT_EQ(otherPixels, 0);
    EXPECT_EQ(child.errText, kProbeSurfaceLine);
}

TEST_F(WaylandTest, EscapeEndsWithStatusZeroWhateverModifiersAreHeld)
{
    const std::vector<std::string> modifierSets[] = {{}, {"shift"}, {"ctrl"}};
    for (const std::vector<std::string> &modifiers : modifierSets) {
        SCOPED_TRACE(modifiers.empty() ? "no modifier" : modifiers[0]);
        ASSERT_TRUE(StartKeyboard(keyboard, sway, modifiers));
        ASSERT_NO_FATAL_FAILURE(Start(ProgramUnderTest(), kProgramTitle));
        ExpectShows(SnapshotFrame(250, 250), 250, 250);
        ASSERT_TRUE(TypeKeys(keyboard, kEscape));
        EXPECT_EQ(ExitCode(child, kTimeoutMs), 0);
        EXPECT_EQ(child.errText, "");
        StopChild(child);
        StopKeyboard(keyboard);
        ASSERT_TRUE(WaitForTitle(sway, kProgramTitle, false, kTimeoutMs));
    }
}

TEST_F(WaylandTest, OtherKeysDoNothing)
{
    ASSERT_TRUE(StartKeyboard(keyboard, sway, {}));
    Start(TOOLKIT_PROBE, kProbeTitle);
    size_t before = SettledLines(2).size();
    ASSERT_TRUE(TypeKeys(keyboard, "aqzAQZ019 \n\t.,;/-=[]'`"));
    EXPECT_EQ(SettledLines(before).size(), before) << "keys caused handler calls";
    ASSERT_EQ(ExitCode(child, 0), -1) << "ended by a key that is not Escape";
    // Escape still works after them, and ends inside the toolkit.
    ASSERT_TRUE(TypeKeys(keyboard, kEscape));
    EXPECT_EQ(ExitCode(child, kTimeoutMs), 0);
    EXPECT_EQ(OutputLines(child).size(), before);
    EXPECT_EQ(child.errText, kProbeSurfaceLine);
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

TEST_F(WaylandTest, CloseRequestAndSignalsReturnFromTheLoopWithStatusZero)
{
    const struct {
        const char *name;
        int signal; // 0: the compositor's close request
    } ways[] = {{"close request", 0}, {"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}};
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_NO_FATAL_FAILURE(Start(TOOLKIT_PROBE, kProbeTitle));
        ASSERT_TRUE(WaitForOutputLines(child, 2, kTimeoutMs)) << child.errText;
        if (way.signal)
            kill(child.pid, way.signal);
        else
            CloseTitled(sway, kProbeTitle);
        EXPECT_EQ(ExitCode(child, kTimeoutMs), 0);
        EXPECT_EQ(OutputLines(child).back(), "loop returned");
        EXPECT_EQ(child.errText, kProbeSurfaceLine);
        EXPECT_TRUE(WaitForTitle(sway, kProbeTitle, false, kTimeoutMs));
        StopChild(child);
    }
}

TEST_F(WaylandTest, IdleUsesNoCpu)
{
    Start(ProgramUnderTest(), kProgramTitle);
    ExpectShows(SnapshotFrame(250, 250), 250, 250);
    Pause(500);
    long before = CpuTicks(child.pid);
    Pause(5000);
    EXPECT_EQ(CpuTicks(child.pid) - before, 0);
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

TEST(WaylandRefusals, VideoDriversOtherThanX11OrWaylandGetOneLineAndStatusOne)
{
    Compositor sway;
    ASSERT_TRUE(SharedCompositor(sway));
    for (const char *driver : {"offscreen", "dummy", "kmsdrm", "waylnd"}) {
        SCOPED_TRACE(driver);
        std::vector<std::string> environment = ClientEnvironment(sway);
        environment.push_back(std::string("SDL_VIDEODRIVER=") + driver);
        Child program = StartChild({ProgramUnderTest()}, "", environment);
        EXPECT_EQ(ExitCode(program, kTimeoutMs), 1);
        EXPECT_EQ(LineCount(program.errText), 1) << program.errText;
        EXPECT_NE(program.errText.find("x11"), std::string::npos) << program.errText;
        EXPECT_NE(program.errText.find("wayland"), std::string::npos) << program.errText;
        StopChild(program);
    }
}

} // namespace
