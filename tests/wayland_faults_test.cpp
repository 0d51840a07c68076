// The program on Wayland compositors other than the shared working one, and
// with settings it must refuse: no compositor at the named socket, display
// system names it does not know, compositors without xdg-shell or EGL, a
// compositor with no seat, weston's desktop shell maximising and restoring
// the window, sway leaving the decorations to it, one that goes away, and
// one that refuses a request. Each ends the right way: a window that works
// where it can, else one line (and box) in the program's name and status 1.
#include "tests/support/program_run.h"
#include "tests/support/resource_limits.h"
#include "tests/support/snapshot_frame.h"
#include "tests/support/toolkit_probe.h"
#include "tests/support/waiting.h"
#include "tests/support/wayland_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using Lines = std::vector<std::string>;

namespace
{

constexpr int kTimeoutMs = 10000;
constexpr int kQuietMs = 400;
const char *const kProgramTitle = "Halvenor";

// The "Error" box's text: SDL shows the box on Wayland through zenity, a
// child of the program's with the text among its arguments, its lines
// joined. Empty while there is none.
std::string ErrorBoxText(pid_t program)
{
    for (pid_t child : RunningChildren(program)) {
        std::ifstream command("/proc/" + std::to_string(child) + "/cmdline");
        std::vector<std::string> arguments;
        for (std::string argument; std::getline(command, argument, '\0');)
            arguments.push_back(argument);
        if (arguments.empty() || arguments[0].find("zenity") == std::string::npos)
            continue;
        for (size_t i = 1; i + 1 < arguments.size(); ++i) {
            if (arguments[i] != "--text")
                continue;
            // Wrapped to fit narrow screens: its lines joined again here.
            std::string text = arguments[i + 1];
            std::replace(text.begin(), text.end(), '\n', ' ');
            return text;
        }
    }
    return "";
}

// LD_PRELOAD for a program under test with this fixture, added to what is
// preloaded already (the sanitizers' helper, if any).
std::string PreloadSetting(const char *fixture)
{
    const char *preloaded = std::getenv("LD_PRELOAD");
    return std::string("LD_PRELOAD=") + fixture +
           (preloaded && *preloaded ? std::string(":") + preloaded : "");
}

// A compositor's socket that takes the connection and never answers, as a
// hung compositor does: before, the program waited in its first round trip
// for ever, saying nothing.
TEST(WaylandRefusals, ACompositorThatNeverAnswersGetsOneLineAndStatusOneWithinSeconds)
{
    char folder[] = "/tmp/halvenor-silent-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string path = std::string(folder) + "/wayland-silent";
    int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listening, 8), 0);

    Child program =
        StartChild({ProgramUnderTest()}, "", {"WAYLAND_DISPLAY=" + path, "XDG_RUNTIME_DIR="});
    EXPECT_EQ(ExitCode(program, 15000), 1) << "-1: still waiting";
    EXPECT_EQ(LineCount(program.errText), 1) << program.errText;
    EXPECT_EQ(
        program.errText.rfind("Halvenor: the Wayland compositor " + path + " does not answer", 0),
        0u)
        << program.errText;
    StopChild(program);
    close(listening);
    unlink(path.c_str());
    rmdir(folder);
}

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

// The failure has been told: a close signal while the box waits ends the
// program with the failure's status, and zenity's box with it. Before, the
// signal ended the program (143) and zenity stayed, its box on the screen.
TEST(WaylandRefusals, ACloseSignalWhileTheErrorBoxShowsEndsItAndTheBoxWithStatusOne)
{
    std::signal(SIGTERM, SIG_DFL);
    Compositor sway;
    ASSERT_TRUE(SharedCompositor(sway));
    std::vector<std::string> environment = ClientEnvironment(sway);
    environment.push_back("__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json");
    Child program = StartChild({ProgramUnderTest()}, "", environment);
    ASSERT_TRUE(WaitForTitle(sway, "Error", true, kTimeoutMs)) << program.errText;
    std::vector<pid_t> boxProcesses = RunningChildren(program.pid);
    EXPECT_FALSE(boxProcesses.empty());

    kill(program.pid, SIGTERM);
    EXPECT_EQ(ExitCode(program, kTimeoutMs), 1) << "-2: ended by the signal";
    EXPECT_EQ(LineCount(program.errText), 1) << program.errText;
    for (pid_t box : boxProcesses)
        EXPECT_TRUE(WaitUntil([&] { return ProcessEnded(box); }, kTimeoutMs))
            << "the box's process " << box << " stayed";
    EXPECT_TRUE(WaitForTitle(sway, "Error", false, kTimeoutMs)) << "the box stayed";
    StopChild(program);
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

// Run short of file descriptors or address space, the program fails, or
// the driver crashes under it; either way its one line names the limit, as
// on X11. Before, 4 descriptors gave "the display offers no OpenGL surface"
// and the crash no line at all.
TEST(WaylandUnderResourceLimits, TheFailureLineNamesTheLimit)
{
    Compositor sway;
    ASSERT_TRUE(SharedCompositor(sway));
    for (const ResourceLimitCase &row : ResourceLimitCases()) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> environment = ClientEnvironment(sway);
        environment.push_back(kFixedDriverThreads);
        Child program = StartLimitedChild({ProgramUnderTest()}, "", row.limit, environment);
        // A failure that a display can show waits in its "Error" box.
        int status = 0;
        bool ended = false;
        ASSERT_TRUE(WaitUntil(
            [&] {
                ended = WaitChild(program, 0, &status);
                return ended || WaitForTitle(sway, "Error", true, 0);
            },
            kTimeoutMs))
            << program.errText;
        if (!ended) {
            CloseTitled(sway, "Error");
            ASSERT_TRUE(WaitChild(program, kTimeoutMs, &status)) << program.errText;
        }
        ExpectEndedNamingTheLimit(row, status, program.errText);
        StopChild(program);
    }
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
    EXPECT_EQ(probe.errText, std::string(kDoubleBufferedSurface) + "\n");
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
    EXPECT_EQ(child.errText, std::string(kDoubleBufferedSurface) + "\n");
}

// The program's picture, maximised and restored: the exact frame at each
// size, inside libdecor's frame. Before, weston's software renderer showed
// the window white: EGL lists 10-bit colour first, and that was taken.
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

// What a moment of start-up that a fault once met by chance must bring,
// made certain by the preloaded fixture (fixtures/preload/start_up_moments.cpp):
// a close signal as the connection is made closes the window in the first
// loop (status 0, nothing said); the compositor gone as EGL starts is the
// one lost-connection line, status 1, and no box. Before, the signals ended
// the program by themselves (143, 130), and the lost compositor crashed it
// (139) as the failed opening released libdecor's objects through the dead
// connection.
TEST(WaylandStartUpMoments, EachEndsTheRightWay)
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    const struct {
        const char *name;
        const char *compositor; // null: the shared sway
        const char *moment, *event;
        int status;
        const char *line; // how the one line begins; null: no line
    } cases[] = {
        {"SIGTERM as it connects", nullptr, "wl_display_connect", "SIGTERM", 0, nullptr},
        {"SIGINT as it connects", nullptr, "wl_display_connect", "SIGINT", 0, nullptr},
        {"sway gone as EGL starts", nullptr, "eglInitialize", "cut", 1,
         "Halvenor: lost the connection to the Wayland compositor "},
        {"weston gone as EGL starts, with libdecor", "weston-desktop", "eglInitialize", "cut", 1,
         "Halvenor: lost the connection to the Wayland compositor "},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        Compositor compositor;
        ASSERT_TRUE(row.compositor ? StartCompositor(compositor, row.compositor)
                                   : SharedCompositor(compositor));
        std::vector<std::string> environment = ClientEnvironment(compositor);
        environment.push_back(PreloadSetting(START_UP_MOMENTS));
        environment.push_back(std::string("HALVENOR_MOMENT=") + row.moment);
        environment.push_back(std::string("HALVENOR_EVENT=") + row.event);
        Child program = StartChild({ProgramUnderTest()}, "", environment);
        EXPECT_EQ(ExitCode(program, kTimeoutMs), row.status)
            << "-2: ended by a signal; " << program.errText;
        if (!row.line) {
            EXPECT_EQ(program.errText, "");
        } else {
            EXPECT_EQ(LineCount(program.errText), 1) << program.errText;
            EXPECT_EQ(program.errText.rfind(row.line, 0), 0u) << program.errText;
        }
        StopChild(program);
        if (row.compositor)
            StopCompositor(compositor);
    }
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
