// The real program on X11, end to end: its window and its picture. Its ways
// out, and what it keeps out of its process, are program_sessions_test's,
// on every display system alike.
#include "tests/support/cube_picture.h"
#include "tests/support/program_run.h"
#include "tests/support/snapshot_frame.h"
#include "tests/support/waiting.h"
#include "tests/support/window_property.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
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

    // The desktop file's StartupWMClass names the instance, which is the
    // Wayland window's app id too: one value that desktops match on both.
    EXPECT_EQ(ReadWindowProperty(display, window, "WM_CLASS").text,
              std::string("halvenor\0Halvenor\0", 18));
    std::ifstream desktopFile(HALVENOR_DESKTOP_FILE);
    std::string startupClass;
    for (std::string line; std::getline(desktopFile, line);)
        if (line.rfind("StartupWMClass=", 0) == 0)
            startupClass = line.substr(15);
    EXPECT_EQ(startupClass, "halvenor");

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
