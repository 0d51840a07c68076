// Hostile displays and abuse: every condition must end the right way or
// leave the program working; never a crash, a hang, or success on failure.
#include "tests/support/cube_picture.h"
#include "tests/support/gl_limits.h"
#include "tests/support/hostile_client.h"
#include "tests/support/private_display.h"
#include "tests/support/program_run.h"
#include "tests/support/resource_limits.h"
#include "tests/support/snapshot_frame.h"
#include "tests/support/toolkit_probe.h"
#include "tests/support/waiting.h"
#include "tests/support/window_property.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

namespace
{

constexpr int kTimeoutMs = 15000;

// A display number whose socket file exists with nobody listening, as a
// crashed server leaves it.
class StaleSocket
{
  public:
    StaleSocket()
    {
        mkdir("/tmp/.X11-unix", 01777);
        for (int number = 700; number < 800 && path.empty(); ++number) {
            std::string candidate = "/tmp/.X11-unix/X" + std::to_string(number);
            if (access(candidate.c_str(), F_OK) == 0)
                continue;
            int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", candidate.c_str());
            if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
                path = candidate;
                name = ":" + std::to_string(number);
            }
            close(fd);
        }
    }
    ~StaleSocket()
    {
        if (!path.empty())
            unlink(path.c_str());
    }
    std::string path, name;
};

TEST(NoDisplay, FailsWithinASecondWithOneLineThatNamesTheProblemAndTheFix)
{
    StaleSocket stale;
    ASSERT_FALSE(stale.name.empty());
    for (const std::string &displayName : {std::string(), std::string(":999"), stale.name}) {
        SCOPED_TRACE("DISPLAY=" + displayName);
        Clock::time_point start = Clock::now();
        Child program = StartChild({ProgramUnderTest()}, displayName);
        EXPECT_EQ(ExitCode(program, 5000), 1);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(program.errText.rfind("Halvenor: ", 0), 0u) << program.errText;
        EXPECT_NE(program.errText.find("no display is reachable"), std::string::npos)
            << program.errText;
        EXPECT_NE(program.errText.find("set DISPLAY or WAYLAND_DISPLAY"), std::string::npos)
            << program.errText;
        EXPECT_EQ(LineCount(program.errText), 1) << program.errText;
        EXPECT_EQ(program.outText, "");
        StopChild(program);
    }
}

// A display that takes connections and never answers, as a hung server
// does: a socket that listens, and nobody reads.
class SilentDisplay
{
  public:
    SilentDisplay()
    {
        mkdir("/tmp/.X11-unix", 01777);
        for (int number = 800; number < 900 && path.empty(); ++number) {
            std::string candidate = "/tmp/.X11-unix/X" + std::to_string(number);
            if (access(candidate.c_str(), F_OK) == 0)
                continue;
            int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", candidate.c_str());
            if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
                listen(fd, 8) == 0) {
                path = candidate;
                name = ":" + std::to_string(number);
                listening = fd;
            } else {
                close(fd);
            }
        }
    }
    ~SilentDisplay()
    {
        if (listening >= 0)
            close(listening);
        if (!path.empty())
            unlink(path.c_str());
    }
    std::string path, name;
    int listening = -1;
};

// Before, the program waited in XOpenDisplay for ever, saying nothing.
TEST(NoDisplay, OneThatNeverAnswersGetsOneLineAndStatusOneWithinSeconds)
{
    SilentDisplay silent;
    ASSERT_FALSE(silent.name.empty());
    Child program = StartChild({ProgramUnderTest()}, silent.name);
    EXPECT_EQ(ExitCode(program, 15000), 1) << "-1: still waiting";
    EXPECT_EQ(LineCount(program.errText), 1) << program.errText;
    EXPECT_EQ(program.errText.rfind("Halvenor: the display " + silent.name + " does not answer", 0),
              0u)
        << program.errText;
    StopChild(program);
}

// Conditions on a display of the test's own.
class PrivateDisplayTest : public ::testing::Test
{
  protected:
    void Start(const std::vector<std::string> &options)
    {
        ASSERT_TRUE(StartPrivateDisplay(server, options));
        display = OpenNamedDisplay(server.name);
        ASSERT_NE(display, nullptr);
    }
    void StartProgram()
    {
        program = StartChild({ProgramUnderTest()}, server.name);
        window = WaitForWindow(display, "Halvenor", kTimeoutMs);
        ASSERT_NE(window, 0u) << program.errText;
    }
    void TearDown() override
    {
        StopChild(program);
        if (display)
            CloseTestDisplay(display);
        StopPrivateDisplay(server);
    }

    PrivateDisplay server;
    Display *display = nullptr;
    Window window = 0;
    Child program;
};

// (On a screen 640 pixels wide, the narrowest the box is made for: its text
// is wrapped to fit. Unwrapped, this one made it 955 pixels wide.)
TEST_F(PrivateDisplayTest, WithoutGlxTheErrorBoxAppearsAndTheStatusIsOne)
{
    Start({"-extension", "GLX", "-screen", "0", "640x480x24"});
    program = StartChild({ProgramUnderTest()}, server.name);
    Window box = WaitForWindow(display, "Error", kTimeoutMs);
    ASSERT_NE(box, 0u) << program.errText;
    Geometry boxGeometry = ClientGeometry(display, box);
    EXPECT_LE(boxGeometry.width, 640);
    EXPECT_GE(boxGeometry.x, 0);
    EXPECT_LE(boxGeometry.x + boxGeometry.width, 640);
    SettleChild(program, 200, kTimeoutMs);
    // In the program's name: the window's teardown must not take the title
    // with it (on Wayland it did).
    EXPECT_EQ(program.errText.rfind("Halvenor: ", 0), 0u) << program.errText;
    EXPECT_NE(program.errText.find("the display offers no OpenGL surface"), std::string::npos)
        << program.errText;
    EXPECT_NE(program.errText.find("GLX"), std::string::npos) << program.errText;
    EXPECT_EQ(LineCount(program.errText), 1) << program.errText;
    EXPECT_EQ(ExitCode(program, 300), -1) << "ended before OK was pressed";

    PressKey(display, box, XK_Return, false, false);
    EXPECT_EQ(ExitCode(program, kTimeoutMs), 1);
    EXPECT_EQ(WaitForWindow(display, "Halvenor", 100), 0u);
}

// The failure has been told: a close signal while the box waits ends the
// program with the failure's status, and the box with it. Before, the
// signal ended the program (143, 130) and the box's process stayed on,
// its box on the screen.
TEST_F(PrivateDisplayTest, ACloseSignalWhileTheErrorBoxShowsEndsItAndTheBoxWithStatusOne)
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    Start({"-extension", "GLX"});
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        program = StartChild({ProgramUnderTest()}, server.name);
        ASSERT_NE(WaitForWindow(display, "Error", kTimeoutMs), 0u) << program.errText;
        std::vector<pid_t> boxProcesses = RunningChildren(program.pid);
        kill(program.pid, signal);
        EXPECT_EQ(ExitCode(program, kTimeoutMs), 1) << "-2: ended by the signal";
        EXPECT_EQ(LineCount(program.errText), 1) << program.errText;
        EXPECT_TRUE(WaitUntil([&] { return WaitForWindow(display, "Error", 0) == 0u; }, kTimeoutMs))
            << "the box stayed";
        for (pid_t box : boxProcesses)
            EXPECT_TRUE(WaitUntil([&] { return ProcessEnded(box); }, kTimeoutMs))
                << "the box's process " << box << " stayed";
        StopChild(program);
    }
}

TEST_F(PrivateDisplayTest, ServerDeathEndsTheProgramAtOnceWithAFailureStatus)
{
    Start({});
    StartProgram();
    WaitForCubePicture(display, window, kTimeoutMs);
    CloseTestDisplay(display);
    display = nullptr;

    Clock::time_point start = Clock::now();
    kill(server.serverPid, SIGKILL);
    int status = 0;
    ASSERT_TRUE(WaitChild(program, 5000, &status));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_EQ(LineCount(program.errText), 1) << program.errText;
    EXPECT_EQ(program.errText.rfind("Halvenor: ", 0), 0u) << program.errText;
    EXPECT_NE(program.errText.find("lost the connection to the display " + server.name),
              std::string::npos)
        << program.errText;
}

TEST_F(PrivateDisplayTest, WithoutAWindowManagerTheWindowStillShowsAndEscapeWorks)
{
    Start({"--no-wm"});
    StartProgram();
    Geometry client = ClientGeometry(display, window);
    EXPECT_EQ(client.x, 100);
    EXPECT_EQ(client.y, 100);
    EXPECT_EQ(client.width, 250);
    EXPECT_EQ(client.height, 250);
    ExpectCubePicture(WaitForCubePicture(display, window, kTimeoutMs));
    // Nobody frames it, so its own size change is all that asks for a frame.
    ResizeWindow(display, window, 300, 200);
    ASSERT_TRUE(WaitForClientSize(display, window, 300, 200, kTimeoutMs));
    ExpectCubePicture(WaitForCubePicture(display, window, kTimeoutMs));

    PressKey(display, window, XK_Escape, false, false);
    EXPECT_EQ(ExitCode(program, kTimeoutMs), 0);
}

TEST_F(PrivateDisplayTest, WindowManagerRestartLeavesTheProgramRunningAndPainting)
{
    Start({});
    StartProgram();
    ExpectCubePicture(WaitForCubePicture(display, window, kTimeoutMs));

    kill(server.managerPid, SIGKILL);
    Pause(300);
    ASSERT_EQ(ExitCode(program, 0), -1) << program.errText;
    ExpectCubePicture(WaitForCubePicture(display, window, kTimeoutMs));

    ASSERT_TRUE(RestartWindowManager(server));
    Pause(300);
    ASSERT_EQ(ExitCode(program, 0), -1) << program.errText;
    ExpectCubePicture(WaitForCubePicture(display, window, kTimeoutMs));

    ResizeWindow(display, window, 300, 200);
    ASSERT_TRUE(WaitForClientSize(display, window, 300, 200, kTimeoutMs));
    ExpectCubePicture(WaitForCubePicture(display, window, kTimeoutMs));
}

// The window made larger than the GL can draw: X11's largest size (which
// once ended the program inside libxcb with SIGABRT as the software
// rasteriser presented), just above the GL's limit, and the limit itself.
// Where no manager keeps it within the limit that the size hints give,
// another client's resize arrives as asked.
class DrawableLimitTest : public PrivateDisplayTest
{
  protected:
    // A frame at the limit (16384 x 16384 on llvmpipe) takes the software
    // rasteriser seconds and gigabytes.
    static constexpr int kLargeFrameMs = 30000;
    static constexpr int kLargestX11Size = 32767;

    // Starts the program, checks that its size hints give the GL's limit
    // (within X11's own) as the largest size, and returns it.
    Geometry StartWithTheLimitHinted(const std::vector<std::string> &displayOptions)
    {
        ViewportLimit viewport = LargestViewport();
        EXPECT_GT(viewport.width, 0);
        Geometry limit = {0, 0, std::min(viewport.width, kLargestX11Size),
                          std::min(viewport.height, kLargestX11Size)};
        Start(displayOptions);
        StartProgram();
        std::vector<long> hints;
        WaitUntil(
            [&] {
                hints = ReadWindowProperty(display, window, "WM_NORMAL_HINTS").items;
                const long maxSize = 32;
                return hints.size() >= 9 && (hints[0] & maxSize);
            },
            kTimeoutMs);
        EXPECT_GE(hints.size(), 9u) << "no largest size in WM_NORMAL_HINTS";
        if (hints.size() >= 9) {
            EXPECT_EQ(hints[7], limit.width);
            EXPECT_EQ(hints[8], limit.height);
        }
        return limit;
    }

    // Once the window has taken the size (or the manager's answer to it):
    // the program still runs and, back at 300 x 300, shows the snapshot's
    // frame.
    void ExpectItSurvivesAndComesBack()
    {
        Pause(1500);
        ASSERT_EQ(ExitCode(program, 0), -1) << "it ended (-2: by a signal): " << program.errText;
        ResizeWindow(display, window, 300, 300);
        ASSERT_TRUE(WaitForClientSize(display, window, 300, 300, kLargeFrameMs));
        EXPECT_EQ(WaitForPicture(display, window, SnapshotFrame(300, 300), kLargeFrameMs), 0)
            << "pixels of 90000 wrong (-1: not 300 x 300)";
    }

    void ExpectEscapeEndsItWithStatusZero()
    {
        PressKey(display, window, XK_Escape, false, false);
        EXPECT_EQ(ExitCode(program, kTimeoutMs), 0);
        EXPECT_EQ(program.outText + program.errText, "");
    }
};

TEST_F(DrawableLimitTest, WithoutAManagerSizesBeyondTheGlLimitLeaveItRunningAndRight)
{
    Geometry limit = StartWithTheLimitHinted({"--no-wm"});
    const struct {
        const char *name;
        int width, height;
    } sizes[] = {
        {"the largest X11 size", kLargestX11Size, kLargestX11Size},
        {"just above the limit", limit.width + 1, limit.height + 1},
        {"the limit itself", limit.width, limit.height},
    };
    for (const auto &size : sizes) {
        SCOPED_TRACE(size.name);
        ResizeWindow(display, window, size.width, size.height);
        ASSERT_TRUE(WaitForClientSize(display, window, size.width, size.height, kTimeoutMs));
        ExpectItSurvivesAndComesBack();
    }
    ExpectEscapeEndsItWithStatusZero();
}

// Openbox keeps to the hints: every size beyond the limit becomes the
// limit, a frame of gigabytes, so one row.
TEST_F(DrawableLimitTest, OpenboxKeepsTheWindowWithinTheGlLimit)
{
    Geometry limit = StartWithTheLimitHinted({});
    ResizeWindow(display, window, kLargestX11Size, kLargestX11Size);
    EXPECT_TRUE(WaitForClientSize(display, window, limit.width, limit.height, kTimeoutMs))
        << ClientGeometry(display, window).width << " x " << ClientGeometry(display, window).height;
    ExpectItSurvivesAndComesBack();
    ExpectEscapeEndsItWithStatusZero();
}

// Conditions on the shared display, with openbox.
class SharedDisplayTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        display = OpenTestDisplay();
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override
    {
        StopChild(child);
        CloseTestDisplay(display);
    }
    void Start(const std::string &path, const char *title,
               const std::vector<std::string> &environment = {})
    {
        child = StartChild({path}, TestDisplayName(), environment);
        window = WaitForWindow(display, title, kTimeoutMs);
        ASSERT_NE(window, 0u) << child.errText;
    }

    Display *display = nullptr;
    Window window = 0;
    Child child;
};

TEST_F(SharedDisplayTest, WithoutSingleBufferedSurfacesItSwapsAndShowsTheCube)
{
    // Added to what is preloaded already (the sanitizers' helper, if any).
    const char *preloaded = std::getenv("LD_PRELOAD");
    const std::string noSingleBuffer =
        std::string("LD_PRELOAD=") + DOUBLE_BUFFER_ONLY +
        (preloaded && *preloaded ? std::string(":") + preloaded : "");
    // The preload really leaves only double-buffered surfaces.
    Start(TOOLKIT_PROBE, kProbeTitle, {noSingleBuffer});
    SettleChild(child, 300, kTimeoutMs);
    EXPECT_NE(child.errText.find("surface double-buffered"), std::string::npos) << child.errText;
    StopChild(child);

    Start(ProgramUnderTest(), "Halvenor", {noSingleBuffer});
    ExpectCubePicture(WaitForCubePicture(display, window, kTimeoutMs));
}

TEST_F(SharedDisplayTest, AThousandRandomSizesEndInTheRightPicture)
{
    Start(ProgramUnderTest(), "Halvenor");
    WaitForCubePicture(display, window, kTimeoutMs);
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> side(1, 1600);
    const int extremes[][2] = {{1, 1}, {1, 4000}, {4000, 1}, {4000, 4000}};
    for (int i = 0; i < 1000; ++i) {
        if (i % 100 == 50) {
            MaximiseWindow(display, window, true);
        } else if (i % 100 == 60) {
            MaximiseWindow(display, window, false);
        } else if (i % 100 < 4) {
            ResizeWindow(display, window, extremes[i % 100][0], extremes[i % 100][1]);
        } else {
            ResizeWindow(display, window, side(random), side(random));
        }
        if (i % 50 == 0)
            SyncDisplay(display);
    }
    ResizeWindow(display, window, 333, 222);
    ASSERT_TRUE(WaitForClientSize(display, window, 333, 222, kTimeoutMs));
    ASSERT_EQ(ExitCode(child, 0), -1) << child.errText;
    ExpectCubePicture(WaitForCubePicture(display, window, kTimeoutMs));
}

TEST_F(SharedDisplayTest, AHundredMinimiseAndRestoreCycles)
{
    Start(TOOLKIT_PROBE, kProbeTitle);
    ASSERT_TRUE(WaitForOutputLines(child, 2, kTimeoutMs));
    ResizeWindow(display, window, 310, 230);
    ASSERT_TRUE(WaitForOutputLines(child, 4, kTimeoutMs));
    SettleChild(child, 300, kTimeoutMs);

    Lines expected = OutputLines(child);
    for (int cycle = 0; cycle < 100; ++cycle) {
        MinimiseWindow(display, window);
        expected.push_back("reshape 0 0");
        ASSERT_TRUE(WaitForOutputLines(child, expected.size(), kTimeoutMs)) << "cycle " << cycle;
        RestoreWindow(display, window);
        expected.push_back("reshape 310 230");
        expected.push_back("paint");
        ASSERT_TRUE(WaitForOutputLines(child, expected.size(), kTimeoutMs)) << "cycle " << cycle;
    }
    SettleChild(child, 400, kTimeoutMs);
    EXPECT_EQ(OutputLines(child), expected);
}

TEST_F(SharedDisplayTest, TenThousandKeysAndMouseEventsChangeNothing)
{
    Start(TOOLKIT_PROBE, kProbeTitle);
    ASSERT_TRUE(WaitForOutputLines(child, 2, kTimeoutMs));
    SettleChild(child, 300, kTimeoutMs);
    size_t linesBefore = OutputLines(child).size();

    const unsigned long keys[] = {XK_a,      XK_q,   XK_z,    XK_0,     XK_9,   XK_space,
                                  XK_Return, XK_Tab, XK_Left, XK_Right, XK_Up,  XK_Down,
                                  XK_F1,     XK_F5,  XK_F12,  XK_Home,  XK_End, XK_BackSpace};
    std::mt19937 random(27);
    [[maybe_unused]] long residentAfterWarmUp = 0;
    for (int i = 0; i < 10000; ++i) {
        if (i % 2 == 0)
            PressKey(display, window, keys[random() % std::size(keys)], random() % 4 == 0,
                     random() % 4 == 1);
        else
            UseMouse(display, window);
        if (i == 1000) {
            SettleChild(child, 100, kTimeoutMs);
            residentAfterWarmUp = ResidentKiB(child.pid);
        }
    }
    SettleChild(child, 400, kTimeoutMs);
    ASSERT_EQ(ExitCode(child, 0), -1) << child.errText;
    EXPECT_EQ(OutputLines(child).size(), linesBefore) << "input caused handler calls";
#ifndef HALVENOR_SANITIZE
    // (AddressSanitizer holds freed memory back, so only plain builds count.)
    EXPECT_LT(ResidentKiB(child.pid) - residentAfterWarmUp, 256) << "memory grew";
#endif

    PressKey(display, window, XK_Escape, false, false);
    EXPECT_EQ(ExitCode(child, kTimeoutMs), 0);
}

// Another program takes the window away: destroys it, or puts it into a
// window of its own that then goes, alone or with its client. Only where the
// server gives the window back (from the client's save-set, as when a window
// manager leaves) may the program go on.
TEST_F(SharedDisplayTest, AWindowDestroyedByAnotherProgramEndsItWithOneLineAndStatusOne)
{
    enum Taking { kDestroyed, kParentDestroyed, kParentsClientLeft, kGivenBackOnLeaving };
    const struct {
        const char *name;
        Taking taking;
    } cases[] = {
        {"destroyed", kDestroyed},
        {"its new parent destroyed", kParentDestroyed},
        {"its new parent's client gone", kParentsClientLeft},
        {"given back to the root as its new parent's client leaves", kGivenBackOnLeaving},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        Start(ProgramUnderTest(), "Halvenor");
        WaitForCubePicture(display, window, kTimeoutMs);
        Display *other = OpenTestDisplay();
        ASSERT_NE(other, nullptr);
        if (row.taking == kDestroyed)
            DestroyForeignWindow(other, window);
        else if (row.taking == kParentDestroyed)
            DestroyForeignWindow(other, TakeIntoNewParent(other, window, false));
        else
            TakeIntoNewParent(other, window, row.taking == kGivenBackOnLeaving);
        CloseTestDisplay(other);

        if (row.taking == kGivenBackOnLeaving) {
            ASSERT_EQ(ExitCode(child, 500), -1) << child.errText;
            ExpectCubePicture(WaitForCubePicture(display, window, kTimeoutMs));
            EXPECT_EQ(child.errText, "");
        } else {
            EXPECT_EQ(ExitCode(child, kTimeoutMs), 1);
            EXPECT_EQ(LineCount(child.errText), 1) << child.errText;
            EXPECT_EQ(
                child.errText.rfind("Halvenor: the window was destroyed by another program.", 0),
                0u)
                << child.errText;
        }
        StopChild(child);
    }
}

// 1,000 signals 1 ms apart: the first closes the window, the rest arrive
// while it closes and the process exits.
TEST_F(SharedDisplayTest, ABurstOfCloseSignalsEndsWithStatusZeroEveryTime)
{
    // The dispositions a program started from a terminal has, which a
    // process started in the background may lack (there SIGINT is ignored).
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    for (int run = 0; run < 5; ++run) {
        int signal = run % 2 == 0 ? SIGINT : SIGTERM;
        SCOPED_TRACE("run " + std::to_string(run) + ", signal " + std::to_string(signal));
        Start(ProgramUnderTest(), "Halvenor");
        WaitForCubePicture(display, window, kTimeoutMs);
        const timespec apart = {0, 1000000};
        // (An ended child that is not yet reaped takes signals too.)
        for (int i = 0; i < 1000 && kill(child.pid, signal) == 0; ++i)
            nanosleep(&apart, nullptr);
        EXPECT_EQ(ExitCode(child, kTimeoutMs), 0) << "-2: ended by a signal";
        EXPECT_EQ(child.errText, "");
        StopChild(child);
    }
}

// LD_PRELOAD for a program under test with this fixture, added to what is
// preloaded already (the sanitizers' helper, if any).
std::string PreloadSetting(const char *fixture)
{
    const char *preloaded = std::getenv("LD_PRELOAD");
    return std::string("LD_PRELOAD=") + fixture +
           (preloaded && *preloaded ? std::string(":") + preloaded : "");
}

// What a moment of start-up that a fault once met by chance must bring,
// made certain by the preloaded fixture (fixtures/preload/start_up_moments.cpp):
// a close signal as the window maps closes it (status 0, nothing said); the
// window destroyed as it maps, or the connection lost during the set-up,
// is one line and status 1. Before, the signals ended the program by
// themselves (143, 130), the destroyed window drew up to five "display
// refused" lines first, and the driver's crash on the lost connection was
// blamed on the driver (SIGSEGV).
TEST_F(SharedDisplayTest, EachStartUpMomentEndsTheRightWay)
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    const struct {
        const char *name;
        const char *moment, *event;
        int status;
        std::string line; // how the one line begins; empty: no line
    } cases[] = {
        {"SIGTERM as the window maps", "XMapWindow", "SIGTERM", 0, ""},
        {"SIGINT as the window maps", "XMapWindow", "SIGINT", 0, ""},
        {"the window destroyed as it maps", "XMapWindow", "destroy", 1,
         "Halvenor: the window was destroyed by another program."},
        {"the connection cut as the window maps", "XMapWindow", "cut", 1,
         "Halvenor: lost the connection to the display " + TestDisplayName()},
        {"the connection cut in the single-buffering check", "glXQueryExtensionsString", "cut", 1,
         "Halvenor: lost the connection to the display " + TestDisplayName()},
        {"the driver crashing on the connection cut under it", "glXQueryExtensionsString",
         "cut-crash", 1, "Halvenor: lost the connection to the display " + TestDisplayName()},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        child = StartChild({ProgramUnderTest()}, TestDisplayName(),
                           {PreloadSetting(START_UP_MOMENTS),
                            std::string("HALVENOR_MOMENT=") + row.moment,
                            std::string("HALVENOR_EVENT=") + row.event});
        EXPECT_EQ(ExitCode(child, kTimeoutMs), row.status)
            << "-2: ended by a signal; " << child.errText;
        if (row.line.empty()) {
            EXPECT_EQ(child.errText, "");
        } else {
            EXPECT_EQ(LineCount(child.errText), 1) << child.errText;
            EXPECT_EQ(child.errText.rfind(row.line, 0), 0u) << child.errText;
        }
        EXPECT_EQ(WaitForWindow(display, "Error", 0), 0u) << "a box for it";
        StopChild(child);
    }
}

// The driver never finishes the first frame (as under `ulimit -v` of 250 MB
// on many cores, where llvmpipe waits for threads that never started): the
// loop cannot answer a close signal, so the second one while the first is
// unanswered ends the process from its handler, saying why.
TEST_F(SharedDisplayTest, ASecondCloseSignalEndsAProgramWhoseFirstFrameNeverFinishes)
{
    std::signal(SIGTERM, SIG_DFL);
    Start(ProgramUnderTest(), "Halvenor",
          {PreloadSetting(START_UP_MOMENTS), "HALVENOR_MOMENT=glFinish", "HALVENOR_EVENT=hang"});
    kill(child.pid, SIGTERM);
    EXPECT_EQ(ExitCode(child, 300), -1) << "the first signal ended it (-2: by itself)";
    kill(child.pid, SIGTERM);
    EXPECT_EQ(ExitCode(child, kTimeoutMs), 1) << "-1: still hanging; -2: ended by the signal";
    EXPECT_EQ(LineCount(child.errText), 1) << child.errText;
    EXPECT_EQ(child.errText.rfind("Halvenor: the OpenGL driver never finished the first frame", 0),
              0u)
        << child.errText;
}

// Anyone may send the window a client message; only WM_DELETE_WINDOW in
// WM_PROTOCOLS, as 32-bit items and about the window itself, closes it.
TEST_F(SharedDisplayTest, DeleteMessagesNotAsTheProtocolDefinesThemAreIgnored)
{
    const struct {
        const char *name;
        int format;
        const char *type;
        bool aboutItself;
    } cases[] = {
        {"format 8", 8, "WM_PROTOCOLS", true},
        {"format 16", 16, "WM_PROTOCOLS", true},
        {"of another type", 32, "_NET_WM_STATE", true},
        {"about another window", 32, "WM_PROTOCOLS", false},
    };
    Start(ProgramUnderTest(), "Halvenor");
    WaitForCubePicture(display, window, kTimeoutMs);
    for (const auto &row : cases) {
        SendClientMessage(display, window, row.format, row.type, "WM_DELETE_WINDOW",
                          row.aboutItself);
        ASSERT_EQ(ExitCode(child, 300), -1) << "a delete message " << row.name << " closed it";
    }
    ExpectCubePicture(WaitForCubePicture(display, window, kTimeoutMs));
    EXPECT_EQ(child.errText, "");

    SendClientMessage(display, window, 32, "WM_PROTOCOLS", "WM_DELETE_WINDOW", true);
    EXPECT_EQ(ExitCode(child, kTimeoutMs), 0);
}

// Another client's made-up structure events are not the server's: a
// synthetic ConfigureNotify carries a position at most (ICCCM 4.1.5), never
// a size, and a synthetic DestroyNotify or UnmapNotify says nothing of the
// window. Before, a made-up size turned the window black until a real
// resize, and a made-up DestroyNotify ended the program with status 1.
TEST_F(SharedDisplayTest, SyntheticStructureEventsChangeNothing)
{
    const struct {
        const char *name;
        SyntheticEvent kind;
        int width, height;
    } cases[] = {
        {"a ConfigureNotify of 1000 x 1000", kSyntheticConfigure, 1000, 1000},
        {"a ConfigureNotify of 0 x 0", kSyntheticConfigure, 0, 0},
        {"a DestroyNotify", kSyntheticDestroy, 0, 0},
        {"an UnmapNotify", kSyntheticUnmap, 0, 0},
    };
    Start(ProgramUnderTest(), "Halvenor");
    Image rendered = SnapshotFrame(250, 250);
    ASSERT_EQ(WaitForPicture(display, window, rendered, kTimeoutMs), 0);
    Display *other = OpenTestDisplay();
    ASSERT_NE(other, nullptr);
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        SendSyntheticEvent(other, window, row.kind, row.width, row.height);
        ASSERT_EQ(ExitCode(child, 300), -1) << child.errText;
        // (A moment for a wrong frame to be drawn, then the picture must be
        // the one at the window's real size.)
        Pause(200);
        EXPECT_EQ(WaitForPicture(display, window, rendered, kTimeoutMs), 0)
            << "pixels of 62500 wrong (-1: not 250 x 250)";
    }
    CloseTestDisplay(other);
    EXPECT_EQ(child.errText, "");
    PressKey(display, window, XK_Escape, false, false);
    EXPECT_EQ(ExitCode(child, kTimeoutMs), 0);
}

// Run short of file descriptors or address space, the program fails, or
// the driver crashes under it; either way its one line names the limit.
TEST_F(SharedDisplayTest, UnderResourceLimitsTheFailureLineNamesTheLimit)
{
    for (const ResourceLimitCase &row : ResourceLimitCases()) {
        SCOPED_TRACE(row.name);
        child = StartLimitedChild({ProgramUnderTest()}, TestDisplayName(), row.limit,
                                  {kFixedDriverThreads});
        // A failure that a display can show waits in its "Error" box.
        int status = 0;
        bool ended = false;
        Window box = 0;
        ASSERT_TRUE(WaitUntil(
            [&] {
                ended = WaitChild(child, 0, &status);
                box = ended ? 0 : WaitForWindow(display, "Error", 0);
                return ended || box != 0;
            },
            kTimeoutMs))
            << child.errText;
        if (!ended) {
            PressKey(display, box, XK_Return, false, false);
            ASSERT_TRUE(WaitChild(child, kTimeoutMs, &status)) << child.errText;
        }
        ExpectEndedNamingTheLimit(row, status, child.errText);
        StopChild(child);
    }
}

// Mesa's softpipe reads a single-buffered window back before each frame,
// which the server refuses while the window is partly off-screen and which
// races a resize; its teardown of such a context crashes too.
TEST_F(SharedDisplayTest, OnSoftpipeAWindowPartlyOffScreenSurvivesResizesAndCloses)
{
    const struct {
        const char *name;
        int x, y;
    } cases[] = {
        {"past the right edge", 1150, 100},
        {"past the bottom edge", 100, 900},
        {"past the left edge", -100, 300},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        Start(ProgramUnderTest(), "Halvenor", {"GALLIUM_DRIVER=softpipe"});
        WaitForCubePicture(display, window, kTimeoutMs);
        MoveWindow(display, window, row.x, row.y);
        // (The manager moves it in its own time; the screen is 1280 x 1024.)
        Geometry moved = {};
        ASSERT_TRUE(WaitUntil(
            [&] {
                moved = ClientGeometry(display, window);
                return moved.x < 0 || moved.y < 0 || moved.x + moved.width > 1280 ||
                       moved.y + moved.height > 1024;
            },
            kTimeoutMs))
            << "not moved off-screen: " << moved.x << ", " << moved.y;
        for (int i = 0; i < 100; ++i) {
            ResizeWindow(display, window, 200 + i * 37 % 300, 200 + i * 53 % 300);
            SyncDisplay(display);
        }
        MoveWindow(display, window, 100, 100);
        ResizeWindow(display, window, 250, 250);
        ASSERT_TRUE(WaitForClientSize(display, window, 250, 250, kTimeoutMs));
        ASSERT_EQ(ExitCode(child, 0), -1) << child.errText;
        // Frames of the storm's sizes may still be on their way: the picture
        // checked is the one that stays.
        Image shown;
        WaitUntil(
            [&] {
                Image before = WaitForCubePicture(display, window, kTimeoutMs);
                Pause(200);
                shown = CaptureWindow(display, window);
                return shown.rgb == before.rgb;
            },
            kTimeoutMs);
        ExpectCubePicture(shown);
        EXPECT_EQ(child.errText, "");

        kill(child.pid, SIGTERM);
        EXPECT_EQ(ExitCode(child, kTimeoutMs), 0) << "-2: ended by a signal; " << child.errText;
        StopChild(child);
    }
}

} // namespace

#ifndef HALVENOR_SANITIZE
// Memcheck sees what the sanitizers cannot: reads of uninitialised memory.
TEST_F(SharedDisplayTest, MemcheckFindsNoErrorsThroughALifetime)
{
    constexpr int kSlowMs = 120000;
    child = StartChild({VALGRIND, "--error-exitcode=99", "--num-callers=30",
                        std::string("--suppressions=") + VALGRIND_SUPPRESSIONS, ProgramUnderTest()},
                       TestDisplayName());
    window = WaitForWindow(display, "Halvenor", kSlowMs);
    ASSERT_NE(window, 0u) << child.errText;
    ExpectCubePicture(WaitForCubePicture(display, window, kSlowMs));
    ResizeWindow(display, window, 400, 300);
    ASSERT_TRUE(WaitForClientSize(display, window, 400, 300, kSlowMs));
    ExpectCubePicture(WaitForCubePicture(display, window, kSlowMs));
    MinimiseWindow(display, window);
    Pause(2000);
    RestoreWindow(display, window);
    ExpectCubePicture(WaitForCubePicture(display, window, kSlowMs));
    CloseWindowByManager(display, window);
    EXPECT_EQ(ExitCode(child, kSlowMs), 0) << child.errText;
    EXPECT_NE(child.errText.find("ERROR SUMMARY: 0 errors"), std::string::npos) << child.errText;
}
#endif
