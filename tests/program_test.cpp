// The real program, end to end: its window, its picture and its ways out.
#include "tests/support/child_process.h"
#include "tests/support/cube_picture.h"
#include "tests/support/png_reader.h"
#include "tests/support/x_session.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>

namespace
{

constexpr int kTimeoutMs = 10000;

// The build's program, or an installed one that the package test names.
std::string ProgramUnderTest()
{
    const char *installed = std::getenv("HALVENOR_PROGRAM_UNDER_TEST");
    return installed ? installed : HALVENOR_PROGRAM;
}

// Waits until the window shows the lit front face at its centre.
Image WaitForPicture(Display *display, Window window)
{
    Image image;
    for (int waited = 0; waited < kTimeoutMs; waited += 50) {
        image = CaptureWindow(display, window);
        if (image.width > 0 && Near(image.At(image.width / 2 + 5, image.height / 2), kRedFace))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return image;
}

int ExitStatus(Child &child, int timeoutMs)
{
    int status = 0;
    if (!WaitChild(child, timeoutMs, &status) || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class ProgramTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        display = OpenTestDisplay();
        ASSERT_NE(display, nullptr);
        program = StartChild({ProgramUnderTest()}, TestDisplayName());
        window = WaitForWindow(display, "Halvenor", kTimeoutMs);
        ASSERT_NE(window, 0u) << program.errText;
    }
    void TearDown() override
    {
        StopChild(program);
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

TEST_F(ProgramTest, ShowsTheCubeAndKeepsItUndistortedWhenResized)
{
    ExpectCubePicture(WaitForPicture(display, window));
    const int sizes[][2] = {{400, 300}, {180, 420}};
    for (const auto &size : sizes) {
        ResizeWindow(display, window, size[0], size[1]);
        for (int waited = 0; waited < kTimeoutMs; waited += 50) {
            Geometry client = ClientGeometry(display, window);
            if (client.width == size[0] && client.height == size[1])
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ExpectCubePicture(WaitForPicture(display, window));
    }
}

TEST_F(ProgramTest, WindowShowsExactlyWhatTheSnapshotToolRenders)
{
    Image window250 = WaitForPicture(display, window);
    std::string path = ::testing::TempDir() + "halvenor-window-compare.png";
    Child snapshot = StartChild({HALVENOR_SNAPSHOT, path, "250x250"}, "");
    int status = -1;
    ASSERT_TRUE(WaitChild(snapshot, kTimeoutMs, &status));
    ASSERT_EQ(status, 0) << snapshot.errText;
    Image rendered;
    ASSERT_TRUE(ReadPng(path, &rendered));
    std::remove(path.c_str());
    ASSERT_EQ(window250.width, rendered.width);
    ASSERT_EQ(window250.height, rendered.height);
    int differing = 0;
    for (size_t i = 0; i < rendered.rgb.size(); ++i)
        differing += rendered.rgb[i] != window250.rgb[i];
    EXPECT_EQ(differing, 0);
}

TEST_F(ProgramTest, EscapeEndsWithStatusZero)
{
    WaitForPicture(display, window);
    PressKey(display, window, XK_Escape, false, false);
    EXPECT_EQ(ExitStatus(program, kTimeoutMs), 0);
    EXPECT_EQ(program.outText + program.errText, "");
}

TEST_F(ProgramTest, CloseBoxEndsWithStatusZero)
{
    WaitForPicture(display, window);
    CloseWindowByManager(display, window);
    EXPECT_EQ(ExitStatus(program, kTimeoutMs), 0);
    EXPECT_EQ(program.outText + program.errText, "");
}

// Without a reachable display the program must neither hang nor run
// invisibly: it says so and fails at once.
TEST(ProgramWithoutDisplay, FailsWithinASecondAndSaysWhy)
{
    for (const char *displayName : {"", ":999"}) {
        SCOPED_TRACE(::testing::Message() << "DISPLAY=" << displayName);
        auto start = std::chrono::steady_clock::now();
        Child program = StartChild({ProgramUnderTest()}, displayName);
        EXPECT_EQ(ExitStatus(program, 5000), 1);
        auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_LT(elapsed, std::chrono::seconds(1));
        EXPECT_NE(program.errText.find("no display is reachable"), std::string::npos)
            << program.errText;
        EXPECT_NE(program.errText.find("DISPLAY"), std::string::npos) << program.errText;
        EXPECT_EQ(std::count(program.errText.begin(), program.errText.end(), '\n'), 1)
            << program.errText;
        EXPECT_EQ(program.outText, "");
        StopChild(program);
    }
}

} // namespace
