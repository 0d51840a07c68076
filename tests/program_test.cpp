// The real program, end to end: its window, its picture and its ways out
// (the same as the toolkit contract's, from tests/support/ending_cases.h).
#include "tests/support/cube_picture.h"
#include "tests/support/ending_cases.h"
#include "tests/support/program_run.h"
#include "tests/support/snapshot_frame.h"
#include "tests/support/waiting.h"
#include "tests/support/window_property.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <set>
#include <unistd.h>

namespace
{

constexpr int kTimeoutMs = 10000;

class ProgramTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        display = OpenTestDisplay();
        ASSERT_NE(display, nullptr);
        ASSERT_NO_FATAL_FAILURE(StartProgram());
    }
    void StartProgram()
    {
        program = StartChild({ProgramUnderTest()}, TestDisplayName());
        window = WaitForWindow(display, "Halvenor", kTimeoutMs);
        ASSERT_NE(window, 0u) << program.errText;
    }

    // Waits until it has ended with status 0, having printed nothing, and
    // its window is gone.
    void ExpectEndedWithStatusZeroAndTheWindowGone()
    {
        EXPECT_EQ(ExitCode(program, kTimeoutMs), 0);
        EXPECT_EQ(program.outText + program.errText, "");
        EXPECT_TRUE(WaitUntil([&] { return !WindowIsViewable(display, window); }, kTimeoutMs));
    }
    void TearDown() override
    {
        StopChild(program);
        if (display)
            WaitUntilUnmanaged(display, window, kTimeoutMs);
        CloseTestDisplay(display);
    }

    Display *display = nullptr;
    Window window = 0;
    Child program;
};

TEST_F(ProgramTest, OpensItsWindowWithTitleSizeAndPlacement)
{
    EXPECT_EQ(WindowTitle(display, window), "Halvenor");
    Geometry client = ClientGeometry(display, window);
    EXPECT_EQ(client.width, 250);
    EXPECT_EQ(client.height, 250);
    int frameX = 0, frameY = 0;
    FrameCorner(display, window, &frameX, &frameY);
    EXPECT_NEAR(frameX, 100, 2);
    EXPECT_NEAR(frameY, 100, 2);
}

// What window managers, taskbars and desktops read to place, name and match
// the window.
TEST_F(ProgramTest, DescribesItsWindowToTheManagerAndTheDesktop)
{
    WindowProperty name = ReadWindowProperty(display, window, "WM_NAME");
    EXPECT_EQ(name.type, "STRING");
    EXPECT_EQ(name.text, "Halvenor");
    WindowProperty utf8Name = ReadWindowProperty(display, window, "_NET_WM_NAME");
    EXPECT_EQ(utf8Name.type, "UTF8_STRING");
    EXPECT_EQ(utf8Name.text, "Halvenor");

    // The class is what the desktop file's StartupWMClass names.
    EXPECT_EQ(ReadWindowProperty(display, window, "WM_CLASS").text,
              std::string("halvenor\0Halvenor\0", 18));
    std::ifstream desktopFile(HALVENOR_DESKTOP_FILE);
    std::string startupClass;
    for (std::string line; std::getline(desktopFile, line);)
        if (line.rfind("StartupWMClass=", 0) == 0)
            startupClass = line.substr(15);
    EXPECT_EQ(startupClass, "Halvenor");

    char host[256] = {};
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(ReadWindowProperty(display, window, "WM_CLIENT_MACHINE").text, host);
    EXPECT_EQ(ReadWindowProperty(display, window, "_NET_WM_PID").items,
              std::vector<long>{program.pid});
    std::vector<long> protocols = ReadWindowProperty(display, window, "WM_PROTOCOLS").items;
    EXPECT_NE(std::find(protocols.begin(), protocols.end(), AtomNamed(display, "WM_DELETE_WINDOW")),
              protocols.end());

    // The position is the user's, the gravity north-west (the frame's corner
    // goes there), no smallest size, and as the largest the GL's limit
    // (drawable_limit_tests checks its value), which comes once the context
    // exists.
    std::vector<long> hints;
    const long userPosition = 1, userSize = 2, minSize = 16, maxSize = 32, gravity = 512;
    WaitUntil(
        [&] {
            hints = ReadWindowProperty(display, window, "WM_NORMAL_HINTS").items;
            return hints.size() >= 18u && (hints[0] & maxSize);
        },
        kTimeoutMs);
    ASSERT_GE(hints.size(), 18u);
    EXPECT_EQ(hints[0] & (userPosition | userSize | gravity), userPosition | userSize | gravity);
    EXPECT_EQ(hints[0] & (minSize | maxSize), maxSize);
    EXPECT_GE(hints[7], 250) << "largest width";
    EXPECT_GE(hints[8], 250) << "largest height";
    EXPECT_EQ(hints[17], 1) << "NorthWestGravity";

    // Nothing that switches a compositor off or takes the frame's boxes away.
    for (const char *absent : {"_NET_WM_BYPASS_COMPOSITOR", "_MOTIF_WM_HINTS"})
        EXPECT_FALSE(ReadWindowProperty(display, window, absent).present) << absent;
}

// On X11 the program needs none of SDL: neither it nor what it brings (sound,
// the session bus, Wayland, extra X extensions) may be loaded.
TEST_F(ProgramTest, OnX11NoSdlLibraryIsLoaded)
{
    ExpectCubePicture(WaitForCubePicture(display, window, kTimeoutMs));
    std::ifstream maps("/proc/" + std::to_string(program.pid) + "/maps");
    std::set<std::string> libraries; // one name for each library's several mappings
    for (std::string line; std::getline(maps, line);) {
        size_t slash = line.rfind('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            libraries.insert(line.substr(slash + 1));
    }
    ASSERT_TRUE(std::any_of(libraries.begin(), libraries.end(), [](const std::string &library) {
        return library.rfind("libGLX", 0) == 0;
    })) << "the maps show no GL at all";

    const char *sdlOnly[] = {
        "libSDL2",      "libhalvenor-sdl", "libasound",     "libpulse",   "libdbus-1",
        "libsndfile",   "libFLAC",         "libvorbis",     "libogg",     "libopus",
        "libmpg123",    "libmp3lame",      "libsamplerate", "libasyncns", "libsystemd",
        "libgcrypt",    "libgpg-error",    "liblz4",        "libcap.",    "libdecor",
        "libXcursor",   "libXi.",          "libXss",        "libXrandr",  "libXrender",
        "libxkbcommon", "libwayland-",     "libgbm",
    };
    for (const std::string &library : libraries)
        for (const char *prefix : sdlOnly)
            EXPECT_NE(library.rfind(prefix, 0), 0u) << library << " is loaded";
}

TEST_F(ProgramTest, ShowsTheCubeAndKeepsItUndistortedWhenResized)
{
    ExpectCubePicture(WaitForCubePicture(display, window, kTimeoutMs));
    const int sizes[][2] = {{400, 300}, {180, 420}};
    for (const auto &size : sizes) {
        ResizeWindow(display, window, size[0], size[1]);
        ASSERT_TRUE(WaitForClientSize(display, window, size[0], size[1], kTimeoutMs));
        ExpectCubePicture(WaitForCubePicture(display, window, kTimeoutMs));
    }
}

TEST_F(ProgramTest, WindowShowsExactlyWhatTheSnapshotToolRenders)
{
    Image shown = WaitForCubePicture(display, window, kTimeoutMs);
    Image rendered = SnapshotFrame(250, 250);
    ASSERT_EQ(shown.width, rendered.width);
    ASSERT_EQ(shown.height, rendered.height);
    EXPECT_EQ(PixelsDiffering(shown, rendered), 0);
}

TEST_F(ProgramTest, EscapeWithEachModifierEndsWithStatusZeroAndTheWindowGone)
{
    for (const EscapeCase &escape : kEscapeCases) {
        SCOPED_TRACE(escape.name);
        if (program.pid < 0) {
            ASSERT_NO_FATAL_FAILURE(StartProgram());
        }
        WaitForCubePicture(display, window, kTimeoutMs);
        PressKey(display, window, XK_Escape, escape.held.shift, escape.held.control);
        ExpectEndedWithStatusZeroAndTheWindowGone();
        StopChild(program);
    }
}

// The close box, SIGINT and SIGTERM.
TEST_F(ProgramTest, EachCloseRequestEndsWithStatusZeroAndTheWindowGone)
{
    for (const CloseCase &close : kCloseCases) {
        SCOPED_TRACE(close.name);
        if (program.pid < 0) {
            ASSERT_NO_FATAL_FAILURE(StartProgram());
        }
        WaitForCubePicture(display, window, kTimeoutMs);
        if (close.signal)
            kill(program.pid, close.signal);
        else
            CloseWindowByManager(display, window);
        ExpectEndedWithStatusZeroAndTheWindowGone();
        StopChild(program);
    }
}

TEST_F(ProgramTest, UsesNoProcessorTimeWhileIdle)
{
    ExpectCubePicture(WaitForCubePicture(display, window, kTimeoutMs));
    EXPECT_EQ(TicksUsedWhileIdle(program.pid), 0);
    EXPECT_EQ(ExitCode(program, 0), -1) << "ended";
    EXPECT_EQ(program.outText + program.errText, "");
}

TEST_F(ProgramTest, RestoreAfterASizeChangeWhileMinimisedShowsTheNewPicture)
{
    Image rendered = SnapshotFrame(400, 300);
    WaitForCubePicture(display, window, kTimeoutMs);
    MinimiseWindow(display, window);
    ASSERT_TRUE(WaitForMinimised(display, window, kTimeoutMs));
    ResizeWindow(display, window, 400, 300);
    ASSERT_TRUE(WaitForClientSize(display, window, 400, 300, kTimeoutMs));
    RestoreWindow(display, window);

    // The frame from before the change may show until the new one is drawn;
    // the new one must come.
    EXPECT_EQ(WaitForPicture(display, window, rendered, kTimeoutMs), 0)
        << "pixels of 120000 wrong (-1: not yet 400 x 300)";
}

} // namespace
