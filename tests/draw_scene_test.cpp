// Frames of the cube, drawn offscreen and read back.
#include "render/scene.h"
#include "snapshot/offscreen_context.h"
#include "tests/support/cube_picture.h"
#include "tests/support/frame_reader.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace
{

// Start-up as the program does it, on a surface of the given size.
void StartScene(int width, int height)
{
    ASSERT_EQ(OpenOffscreenContext("test", width, height), OFFSCREEN_OK);
    SetupRenderState();
    ReshapeView(width, height);
}

class DrawSceneTest : public ::testing::TestWithParam<std::pair<int, int>>
{
  protected:
    void TearDown() override { CloseOffscreenContext(); }
};

TEST_P(DrawSceneTest, FrameShowsTheThreeLitFacesCentredAndUndistorted)
{
    auto [width, height] = GetParam();
    StartScene(width, height);
    DrawScene();
    ExpectCubePicture(ReadFrame(width, height));
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, DrawSceneTest,
                         ::testing::Values(std::make_pair(250, 250), std::make_pair(500, 500),
                                           std::make_pair(1000, 250), std::make_pair(250, 1000),
                                           std::make_pair(300, 200), std::make_pair(200, 300),
                                           std::make_pair(173, 611)));

class DrawSceneFrames : public ::testing::Test
{
  protected:
    void SetUp() override { StartScene(250, 250); }
    void TearDown() override { CloseOffscreenContext(); }
};

TEST_F(DrawSceneFrames, TwoPaintsAreIdentical)
{
    DrawScene();
    Image first = ReadFrame(250, 250);
    // Leave garbage behind to show that a frame starts from nothing.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    DrawScene();
    Image second = ReadFrame(250, 250);
    EXPECT_TRUE(first.rgb == second.rgb);
}

TEST_F(DrawSceneFrames, FrameLeavesTheModelviewStackAsItFoundIt)
{
    GLint depthBefore = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    DrawScene();
    DrawScene();
    GLint depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);

    GLdouble top[16] = {};
    glGetDoublev(GL_MODELVIEW_MATRIX, top);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(top[i], i % 5 == 0 ? 1.0 : 0.0) << "element " << i;
}

TEST_F(DrawSceneFrames, ResizeKeepsThePictureRightAtTheNewSize)
{
    DrawScene();
    // A smaller viewport inside the same surface: the frame must fill it
    // alone, with the cube scaled to its shorter side.
    ReshapeView(200, 120);
    DrawScene();
    Image whole = ReadFrame(250, 250);
    Image corner;
    corner.width = 200;
    corner.height = 120;
    for (int y = 250 - 120; y < 250; ++y)
        for (int x = 0; x < 200; ++x) {
            Pixel p = whole.At(x, y);
            corner.rgb.push_back(static_cast<std::uint8_t>(p.red));
            corner.rgb.push_back(static_cast<std::uint8_t>(p.green));
            corner.rgb.push_back(static_cast<std::uint8_t>(p.blue));
        }
    ExpectCubePicture(corner);
}

} // namespace
