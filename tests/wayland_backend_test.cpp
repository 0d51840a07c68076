// What the native Wayland backend adds: it follows the output's scale while
// running, opens on a compositor with no seat, takes back its size when
// restored from maximised or fullscreen, follows the compositor's answer on
// decorations, ends with one line when the compositor goes away, and keeps
// SDL and libdecor out of the normal run.
#include "tests/support/program_run.h"
#include "tests/support/snapshot_frame.h"
#include "tests/support/sway_window_test.h"
#include "tests/support/waiting.h"
#include "tests/support/wayland_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <unistd.h>

using Lines = std::vector<std::string>;

namespace
{

constexpr int kTimeoutMs = 10000;
constexpr int kQuietMs = 400;
const char *const kProgramTitle = "Halvenor";
const char *const kProbeTitle = "Toolkit probe";
const char *const kProbeSurfaceLine = "surface double-buffered, 16 depth bits\n";

int LineCount(const std::string &text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The names of the shared objects a process has mapped.
std::set<std::string> MappedLibraries(int pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> libraries;
    for (std::string line; std::getline(maps, line);) {
        size_t slash = line.rfind('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            libraries.insert(line.substr(slash + 1));
    }
    return libraries;
}

bool HasLibrary(const std::set<std::string> &libraries, const char *prefix)
{
    return std::any_of(libraries.begin(), libraries.end(), [prefix](const std::string &library) {
        return library.rfind(prefix, 0) == 0;
    });
}

// LD_PRELOAD for a program under test with this fixture, added to what is
// preloaded already (the sanitizers' helper, if any).
std::string PreloadSetting(const char *fixture)
{
    const char *preloaded = std::getenv("LD_PRELOAD");
    return std::string("LD_PRELOAD=") + fixture +
           (preloaded && *preloaded ? std::string(":") + preloaded : "");
}

class WaylandBackendTest : public SwayWindowTest
{
  protected:
    Lines SettledLines(size_t expected)
    {
        WaitForOutputLines(child, expected, kTimeoutMs);
        SettleChild(child, kQuietMs, kTimeoutMs);
        return OutputLines(child);
    }
};

// The buffer follows the output's scale while the program runs: every
// pixel drawn at scale 2, and back to one pixel per unit at scale 1.
TEST_F(WaylandBackendTest, ScaleChangeWhileRunningRedrawsTheExactFrame)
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
TEST_F(WaylandBackendTest, ScaleChangeReshapesOnceInPixelsAndPaintsOnce)
{
    Start(TOOLKIT_PROBE, kProbeTitle);
    ASSERT_EQ(SettledLines(2), (Lines{"reshape 250 250", "paint"})) << child.errText;
    ASSERT_TRUE(SwayCommand(sway, "output HEADLESS-1 scale 2"));
    EXPECT_EQ(SettledLines(4), (Lines{"reshape 250 250", "paint", "reshape 500 500", "paint"}));
    ASSERT_TRUE(SwayCommand(sway, "output HEADLESS-1 scale 1"));
    EXPECT_EQ(SettledLines(6), (Lines{"reshape 250 250", "paint", "reshape 500 500", "paint",
                                      "reshape 250 250", "paint"}));
    EXPECT_EQ(child.errText, kProbeSurfaceLine);
}

TEST_F(WaylandBackendTest, ResizeAtScaleTwoDrawsEveryPixelOfTheNewSize)
{
    ASSERT_TRUE(SwayCommand(sway, "output HEADLESS-1 scale 2"));
    Start(ProgramUnderTest(), kProgramTitle);
    ExpectShows(SnapshotFrame(500, 500), 250, 250);
    ResizeTitled(sway, kProgramTitle, 200, 150);
    ExpectShows(SnapshotFrame(400, 300), 200, 150);
    EXPECT_EQ(child.errText, "");
}

// The program, shown and then left alone (at scale 2, after a change of
// scale), sleeps: no processor time, and nothing on standard error.
TEST_F(WaylandBackendTest, IdleUsesNoCpuAndWritesNothing)
{
    Start(ProgramUnderTest(), kProgramTitle);
    ASSERT_TRUE(SwayCommand(sway, "output HEADLESS-1 scale 2"));
    ExpectShows(SnapshotFrame(500, 500), 250, 250);
    Pause(500);
    long before = CpuTicks(child.pid);
    Pause(5000);
    EXPECT_EQ(CpuTicks(child.pid) - before, 0);
    EXPECT_EQ(ExitCode(child, 0), -1) << "ended";
    EXPECT_EQ(child.errText, "");
}

// On Wayland the normal run needs none of SDL (the "Error" box's module) nor,
// where the compositor draws the decorations, libdecor.
TEST_F(WaylandBackendTest, NoSdlLibraryIsLoaded)
{
    Start(ProgramUnderTest(), kProgramTitle);
    ExpectShows(SnapshotFrame(250, 250), 250, 250);
    std::set<std::string> libraries = MappedLibraries(child.pid);
    ASSERT_TRUE(HasLibrary(libraries, "libhalvenor-wayland")) << "not on the Wayland backend";
    ASSERT_TRUE(HasLibrary(libraries, "libEGL")) << "the maps show no EGL";
    const char *absent[] = {
        "libSDL2",    "libhalvenor-sdl", "libasound", "libpulse",          "libdbus-1",
        "libsndfile", "libsystemd",      "libgcrypt", "libdecor",          "libXcursor",
        "libXi.",     "libXss",          "libXrandr", "libwayland-cursor",
    };
    for (const std::string &library : libraries)
        for (const char *prefix : absent)
            EXPECT_NE(library.rfind(prefix, 0), 0u) << library << " is loaded";
}

// As on X11, only a press while the window has the keyboard counts: Escape
// already held when the keyboard enters ends nothing, the next press does.
TEST_F(WaylandBackendTest, EscapeHeldWhenTheKeyboardEntersEndsNothingUntilPressed)
{
    ASSERT_TRUE(StartKeyboard(keyboard, sway, {}, "Escape"));
    Start(ProgramUnderTest(), kProgramTitle);
    ExpectShows(SnapshotFrame(250, 250), 250, 250);
    Pause(kQuietMs);
    ASSERT_EQ(ExitCode(child, 0), -1) << "ended by the Escape held before it opened";
    ASSERT_TRUE(TypeKeys(keyboard, "\x1b"));
    EXPECT_EQ(ExitCode(child, kTimeoutMs), 0);
    EXPECT_EQ(child.errText, "");
}

// weston's headless backend announces no seat at all: the window opens
// there (full screen, in weston's kiosk shell) and a close ends it with 0.
TEST(WaylandWithoutSeat, OpensThePaintedWindowAndClosesWithStatusZero)
{
    Compositor weston;
    ASSERT_TRUE(StartCompositor(weston, "weston"));
    Child probe = StartChild({TOOLKIT_PROBE}, "", ClientEnvironment(weston));
    EXPECT_TRUE(WaitForOutputLines(probe, 2, kTimeoutMs)) << probe.errText;
    SettleChild(probe, kQuietMs, kTimeoutMs);
    Lines lines = OutputLines(probe);
    ASSERT_EQ(lines.size(), 2u) << probe.errText;
    EXPECT_EQ(lines[0].rfind("reshape ", 0), 0u);
    EXPECT_EQ(lines[1], "paint");
    kill(probe.pid, SIGTERM);
    EXPECT_EQ(ExitCode(probe, kTimeoutMs), 0);
    EXPECT_EQ(OutputLines(probe).back(), "loop returned");
    EXPECT_EQ(probe.errText, kProbeSurfaceLine);
    StopChild(probe);
    StopCompositor(weston);
}

// A window on weston's desktop shell that maximises or goes fullscreen
// (through the preloaded fixture, as the frame's buttons would) and is then
// restored, when weston leaves the size to the window (configure 0 x 0).
class WestonDesktopTest : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(StartCompositor(weston, "weston-desktop")); }
    void TearDown() override
    {
        if (requests)
            std::fclose(requests);
        StopChild(child);
        StopCompositor(weston);
        if (!requestPipe.empty())
            unlink(requestPipe.c_str());
    }

    // Starts the program with the fixture preloaded, and opens the pipe it
    // takes requests from.
    void Start(const std::string &path)
    {
        requestPipe = weston.runtimeDir + "/toplevel-requests";
        std::vector<std::string> environment = ClientEnvironment(weston);
        environment.push_back("HALVENOR_TOPLEVEL_REQUESTS=" + requestPipe);
        environment.push_back(PreloadSetting(TOPLEVEL_REQUESTS));
        child = StartChild({path}, "", environment);
        requests = OpenCommandPipe(requestPipe, kTimeoutMs);
        ASSERT_NE(requests, nullptr) << "the fixture never read its requests: " << child.errText;
    }

    void Ask(const char *request) { std::fprintf(requests, "%s\n", request); }

    // Waits until the probe's last two lines are this reshape and a paint.
    bool WaitForReshape(const std::string &reshape)
    {
        return WaitUntil(
            [&] {
                ReadChild(child, 10);
                Lines lines = OutputLines(child);
                return lines.size() >= 2 && lines[lines.size() - 2] == reshape &&
                       lines.back() == "paint";
            },
            kTimeoutMs);
    }

    // Waits until weston's output shows the picture somewhere.
    bool WaitForPicture(const Image &picture)
    {
        return WaitUntil([&] { return FindPicture(WestonScreenshot(weston), picture); },
                         kTimeoutMs);
    }

    Compositor weston;
    Child child;
    std::string requestPipe;
    FILE *requests = nullptr;
};

struct ConstrainedState {
    const char *enter, *leave;
};

const ConstrainedState kConstrainedStates[] = {{"maximize", "unmaximize"},
                                               {"fullscreen", "unfullscreen"}};

// Before, the window kept the maximised (or fullscreen) size: no reshape
// came after the restore.
TEST_F(WestonDesktopTest, RestoredFromMaximisedOrFullscreenItTakesItsSizeBefore)
{
    Start(TOOLKIT_PROBE);
    ASSERT_TRUE(WaitForReshape("reshape 250 250")) << child.errText;
    for (const ConstrainedState &state : kConstrainedStates) {
        SCOPED_TRACE(state.enter);
        size_t before = OutputLines(child).size();
        Ask(state.enter);
        ASSERT_TRUE(WaitUntil(
            [&] {
                ReadChild(child, 10);
                return OutputLines(child).size() >= before + 2;
            },
            kTimeoutMs));
        SettleChild(child, kQuietMs, kTimeoutMs);
        Lines lines = OutputLines(child);
        EXPECT_EQ(lines[before].rfind("reshape ", 0), 0u) << lines[before];
        EXPECT_NE(lines[before], "reshape 250 250");
        Ask(state.leave);
        EXPECT_TRUE(WaitForReshape("reshape 250 250")) << "still " << lines[before];
    }
    EXPECT_EQ(child.errText, kProbeSurfaceLine);
}

// The program's picture, maximised and restored: the exact frame at each
// size, inside libdecor's frame.
TEST_F(WestonDesktopTest, RestoredFromMaximisedItShowsTheExactFrameOfItsSizeBefore)
{
    // The size weston gives a maximised window, from the probe's reshape.
    Start(TOOLKIT_PROBE);
    ASSERT_TRUE(WaitForReshape("reshape 250 250")) << child.errText;
    size_t before = OutputLines(child).size();
    Ask("maximize");
    ASSERT_TRUE(WaitForOutputLines(child, before + 2, kTimeoutMs));
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(OutputLines(child)[before].c_str(), "reshape %d %d", &width, &height), 2);
    std::fclose(requests);
    requests = nullptr;
    StopChild(child);
    unlink(requestPipe.c_str());

    Start(ProgramUnderTest());
    EXPECT_TRUE(WaitForPicture(SnapshotFrame(250, 250))) << child.errText;
    Ask("maximize");
    EXPECT_TRUE(WaitForPicture(SnapshotFrame(width, height))) << width << " x " << height;
    Ask("unmaximize");
    EXPECT_TRUE(WaitForPicture(SnapshotFrame(250, 250)));
    EXPECT_EQ(ExitCode(child, 0), -1) << "ended";
    EXPECT_EQ(child.errText, "");
}

// A sway of the test's own, whose windows it may give client-side
// decorations ("border csd"), with a pointer to click them (fixtures/
// virtual_pointer.cpp) on an output of a known size.
class ClientDecorationsTest : public ::testing::Test
{
  protected:
    static constexpr int kOutputWidth = 1280, kOutputHeight = 720;

    void SetUp() override
    {
        ASSERT_TRUE(StartCompositor(sway, "sway"));
        ASSERT_TRUE(SwayCommand(sway, "output HEADLESS-1 mode " + std::to_string(kOutputWidth) +
                                          "x" + std::to_string(kOutputHeight)));
        pointerPipe = sway.runtimeDir + "/pointer-commands";
        pointer = StartChild({VIRTUAL_POINTER, pointerPipe}, "", ClientEnvironment(sway));
        pointerCommands = OpenCommandPipe(pointerPipe, kTimeoutMs);
        ASSERT_NE(pointerCommands, nullptr) << pointer.errText;
        // Its cursor, out of the pictures' way.
        std::fprintf(pointerCommands, "move %d %d %d %d\n", kOutputWidth - 1, kOutputHeight - 1,
                     kOutputWidth, kOutputHeight);
    }

    void TearDown() override
    {
        if (pointerCommands)
            std::fclose(pointerCommands);
        StopChild(child);
        StopChild(pointer);
        StopCompositor(sway);
        unlink(pointerPipe.c_str());
    }

    void Start()
    {
        child = StartChild({ProgramUnderTest()}, "", ClientEnvironment(sway));
        ASSERT_TRUE(WaitForTitle(sway, kProgramTitle, true, kTimeoutMs)) << child.errText;
    }

    // Waits until the output's corner shows the program's exact frame at
    // its left edge, with a bar drawn above it or not; the frame's top, or
    // -1 if it never showed so.
    int WaitForFrame(bool withBar)
    {
        const Image frame = SnapshotFrame(250, 250);
        int top = -1;
        WaitUntil(
            [&] {
                int x = -1, y = -1;
                top = FindPicture(CaptureCorner(sway, 250, 300), frame, &x, &y) && x == 0 ? y : -1;
                return withBar ? top > 0 : top == 0;
            },
            kTimeoutMs);
        return top;
    }

    bool LibdecorLoaded()
    {
        std::set<std::string> libraries = MappedLibraries(child.pid);
        return HasLibrary(libraries, "libdecor-0") && HasLibrary(libraries, "libdecor-cairo");
    }

    Compositor sway;
    Child child, pointer;
    std::string pointerPipe;
    FILE *pointerCommands = nullptr;
};

// How many pixels of the bar above the frame, left of its buttons, are
// light: the title's letters on the dark bar.
int LightPixelsLeftOfTheButtons(const Image &corner, int barHeight)
{
    int light = 0;
    for (int y = 0; y < barHeight; ++y)
        for (int x = 0; x < 150; ++x) {
            Pixel p = corner.At(x, y);
            light += p.red > 200 && p.green > 200 && p.blue > 200;
        }
    return light;
}

// Before, the compositor's answer was never read: the bare surface, no
// libdecor, and nothing to click.
TEST_F(ClientDecorationsTest, TitleBarWithTheTitleAndACloseBoxThatEndsWithStatusZero)
{
    ASSERT_TRUE(SwayCommand(sway, "for_window [app_id=\"halvenor\"] border csd"));
    Start();
    int top = WaitForFrame(true);
    ASSERT_GT(top, 0) << "no bar above the frame";
    EXPECT_TRUE(LibdecorLoaded());
    EXPECT_GT(LightPixelsLeftOfTheButtons(CaptureCorner(sway, 250, top), top), 20)
        << "no title in the bar";
    // The close box is the bar's rightmost button.
    std::fprintf(pointerCommands, "move %d %d %d %d\nclick\n", 250 - 16, top / 2, kOutputWidth,
                 kOutputHeight);
    EXPECT_EQ(ExitCode(child, kTimeoutMs), 0);
    EXPECT_EQ(child.errText, "");
}

// The compositor changes its answer while the window is open: the window
// is unmapped and mapped again with libdecor's roles and painted, and from
// then on libdecor draws the bar or not as the compositor says. (To sway
// the new roles are a new window, with the border its rules give; so the
// first "border csd" gives libdecor's roles and the second the bar.)
TEST_F(ClientDecorationsTest, AChangeOfAnswerWhileOpenIsFollowed)
{
    Start();
    ASSERT_EQ(WaitForFrame(false), 0);
    ASSERT_FALSE(LibdecorLoaded());
    ASSERT_TRUE(SwayCommand(sway, "[app_id=\"halvenor\"] border csd"));
    EXPECT_TRUE(WaitUntil([&] { return LibdecorLoaded(); }, kTimeoutMs));
    ASSERT_TRUE(WaitForTitle(sway, kProgramTitle, true, kTimeoutMs));
    EXPECT_EQ(WaitForFrame(false), 0) << "not painted again";
    ASSERT_TRUE(SwayCommand(sway, "[app_id=\"halvenor\"] border csd"));
    EXPECT_GT(WaitForFrame(true), 0) << "no bar";
    ASSERT_TRUE(SwayCommand(sway, "[app_id=\"halvenor\"] border none"));
    EXPECT_EQ(WaitForFrame(false), 0) << "the bar stayed";
    EXPECT_EQ(ExitCode(child, 0), -1) << "ended";
    EXPECT_EQ(child.errText, "");
}

// The compositor killed while the window is open: one line, status 1.
TEST(WaylandCompositorGone, EndsWithOneLineAndStatusOne)
{
    Compositor own;
    ASSERT_TRUE(StartCompositor(own, "sway"));
    Child program = StartChild({ProgramUnderTest()}, "", ClientEnvironment(own));
    EXPECT_TRUE(WaitForTitle(own, kProgramTitle, true, kTimeoutMs)) << program.errText;
    Pause(200);
    kill(own.pid, SIGKILL);
    EXPECT_EQ(ExitCode(program, kTimeoutMs), 1);
    EXPECT_EQ(program.errText.rfind("Halvenor: lost the connection to the Wayland compositor ", 0),
              0u)
        << program.errText;
    EXPECT_EQ(LineCount(program.errText), 1) << program.errText;
    StopChild(program);
    StopCompositor(own);
}

// The compositor ends the connection over a refused request: one line that
// says so, and status 1.
TEST(WaylandProtocolError, EndsWithOneLineAndStatusOne)
{
    Compositor sway;
    ASSERT_TRUE(SharedCompositor(sway));
    std::vector<std::string> environment = ClientEnvironment(sway);
    environment.push_back(PreloadSetting(REFUSED_REQUEST));
    Child program = StartChild({ProgramUnderTest()}, "", environment);
    EXPECT_EQ(ExitCode(program, kTimeoutMs), 1);
    EXPECT_EQ(program.errText.rfind("Halvenor: the Wayland compositor refused a request and closed "
                                    "the connection (protocol error ",
                                    0),
              0u)
        << program.errText;
    EXPECT_EQ(LineCount(program.errText), 1) << program.errText;
    StopChild(program);
}

} // namespace
