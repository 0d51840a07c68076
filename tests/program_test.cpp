// The real program, end to end: its window, its picture and its ways out.
#include "tests/support/cube_picture.h"
#include "tests/support/png_reader.h"
#include "tests/support/program_run.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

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
    ExpectCubePicture(WaitForCubePicture(display, window, kTimeoutMs));
    const int sizes[][2] = {{400, 300}, {180, 420}};
    for (const auto &size : sizes) {
        ResizeWindow(display, window, size[0], size[1]);
        ASSERT_TRUE(WaitForClientSize(display, window, size[0], size[1], kTimeoutMs));
        ExpectCubePicture(WaitForCubePicture(display, window, kTimeoutMs));
    }
}

// What the snapshot tool renders at this size.
Image SnapshotPicture(int width, int height)
{
    std::string path = ::testing::TempDir() + "halvenor-window-compare.png";
    Child snapshot = StartChild(
        {HALVENOR_SNAPSHOT, path, std::to_string(width) + "x" + std::to_string(height)}, "");
    EXPECT_EQ(ExitCode(snapshot, kTimeoutMs), 0) << snapshot.errText;
    Image rendered;
    EXPECT_TRUE(ReadPng(path, &rendered));
    std::remove(path.c_str());
    return rendered;
}

// Pixels that differ between two pictures of one size.
int PixelsDiffering(const Image &a, const Image &b)
{
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            Pixel p = a.At(x, y), q = b.At(x, y);
            differing += p.red != q.red || p.green != q.green || p.blue != q.blue;
        }
    return differing;
}

TEST_F(ProgramTest, WindowShowsExactlyWhatTheSnapshotToolRenders)
{
    Image shown = WaitForCubePicture(display, window, kTimeoutMs);
    Image rendered = SnapshotPicture(250, 250);
    ASSERT_EQ(shown.width, rendered.width);
    ASSERT_EQ(shown.height, rendered.height);
    EXPECT_EQ(PixelsDiffering(shown, rendered), 0);
}

TEST_F(ProgramTest, EscapeEndsWithStatusZero)
{
    WaitForCubePicture(display, window, kTimeoutMs);
    PressKey(display, window, XK_Escape, false, false);
    EXPECT_EQ(ExitCode(program, kTimeoutMs), 0);
    EXPECT_EQ(program.outText + program.errText, "");
}

TEST_F(ProgramTest, CloseBoxEndsWithStatusZero)
{
    WaitForCubePicture(display, window, kTimeoutMs);
    CloseWindowByManager(display, window);
    EXPECT_EQ(ExitCode(program, kTimeoutMs), 0);
    EXPECT_EQ(program.outText + program.errText, "");
}

TEST_F(ProgramTest, RestoreAfterASizeChangeWhileMinimisedShowsTheNewPicture)
{
    Image rendered = SnapshotPicture(400, 300);
    WaitForCubePicture(display, window, kTimeoutMs);
    MinimiseWindow(display, window);
    ASSERT_TRUE(WaitForMinimised(display, window, kTimeoutMs));
    ResizeWindow(display, window, 400, 300);
    ASSERT_TRUE(WaitForClientSize(display, window, 400, 300, kTimeoutMs));
    RestoreWindow(display, window);

    // The frame from before the change may show until the new one is drawn;
    // the new one must come.
    int differing = -1;
    for (int waited = 0; waited < kTimeoutMs && differing != 0; waited += 50) {
        Image shown = CaptureWindow(display, window);
        if (shown.width == rendered.width && shown.height == rendered.height)
            differing = PixelsDiffering(shown, rendered);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(differing, 0) << "pixels of 120000 wrong";
}

} // namespace
