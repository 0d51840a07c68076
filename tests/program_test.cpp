// The real program, end to end: its window, its picture and its ways out.
#include "tests/support/cube_picture.h"
#include "tests/support/png_reader.h"
#include "tests/support/program_run.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>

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

TEST_F(ProgramTest, WindowShowsExactlyWhatTheSnapshotToolRenders)
{
    Image shown = WaitForCubePicture(display, window, kTimeoutMs);
    std::string path = ::testing::TempDir() + "halvenor-window-compare.png";
    Child snapshot = StartChild({HALVENOR_SNAPSHOT, path, "250x250"}, "");
    ASSERT_EQ(ExitCode(snapshot, kTimeoutMs), 0) << snapshot.errText;
    Image rendered;
    ASSERT_TRUE(ReadPng(path, &rendered));
    std::remove(path.c_str());
    ASSERT_EQ(shown.width, rendered.width);
    ASSERT_EQ(shown.height, rendered.height);
    int differing = 0;
    for (size_t i = 0; i < rendered.rgb.size(); ++i)
        differing += rendered.rgb[i] != shown.rgb[i];
    EXPECT_EQ(differing, 0);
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

} // namespace
