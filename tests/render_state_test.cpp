// The fixed render state, the light and the projection, in a real context.
#include "render/scene.h"
#include "snapshot/offscreen_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace
{

using Matrix = std::array<GLdouble, 16>;

Matrix CurrentMatrix(GLenum which)
{
    Matrix m{};
    glGetDoublev(which, m.data());
    return m;
}

void ExpectIdentity(const Matrix &m)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(m[i], i % 5 == 0 ? 1.0 : 0.0) << "element " << i;
}

std::array<GLfloat, 4> Light(GLenum parameter)
{
    std::array<GLfloat, 4> v{};
    glGetLightfv(GL_LIGHT0, parameter, v.data());
    return v;
}

std::array<GLfloat, 4> Material(GLenum parameter)
{
    std::array<GLfloat, 4> v{};
    glGetMaterialfv(GL_FRONT, parameter, v.data());
    return v;
}

class RenderStateTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(OpenOffscreenContext("test", 250, 250), OFFSCREEN_OK);
        SetupRenderState();
        ReshapeView(250, 250);
    }
    void TearDown() override { CloseOffscreenContext(); }
};

TEST_F(RenderStateTest, StartUpLeavesIdentityModelviewAndLightFacingTheViewer)
{
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    ExpectIdentity(CurrentMatrix(GL_MODELVIEW_MATRIX));

    // Stored through the look-at camera: directional, along +z in eye space.
    auto position = Light(GL_POSITION);
    EXPECT_NEAR(position[0], 0.0f, 1e-5f);
    EXPECT_NEAR(position[1], 0.0f, 1e-5f);
    EXPECT_NEAR(position[2], 10.0f, 1e-5f);
    EXPECT_EQ(position[3], 0.0f);
}

TEST_F(RenderStateTest, StartUpSetsTheFixedState)
{
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ((std::array<GLfloat, 4>{clear[0], clear[1], clear[2], clear[3]}),
              (std::array<GLfloat, 4>{0, 0, 0, 1}));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLint value = 0;
    glGetIntegerv(GL_FRONT_FACE, &value);
    EXPECT_EQ(value, GL_CW);
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(value, GL_SMOOTH);
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &value);
    EXPECT_EQ(value, GL_FRONT);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &value);
    EXPECT_EQ(value, GL_AMBIENT_AND_DIFFUSE);
}

// Expected half-extents of the view volume for each client size.
struct ProjectionCase {
    int width, height;
    int viewportWidth, viewportHeight;
    double halfWidth, halfHeight;
};

TEST_F(RenderStateTest, ProjectionKeepsTheShorterSideAt250Units)
{
    const ProjectionCase cases[] = {
        {250, 250, 250, 250, 125.0, 125.0},   {400, 400, 400, 400, 125.0, 125.0},
        {1000, 250, 1000, 250, 500.0, 125.0}, {250, 1000, 250, 1000, 125.0, 500.0},
        {300, 200, 300, 200, 187.5, 125.0},   {200, 300, 200, 300, 125.0, 187.5},
        {300, 0, 300, 1, 37500.0, 125.0},     {0, 300, 0, 300, 125.0, 37500.0},
        {0, 0, 0, 1, 125.0, 125.0},           {65535, 1, 65535, 1, 8191875.0, 125.0},
    };
    for (const ProjectionCase &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        ReshapeView(c.width, c.height);

        // GL clamps the viewport to its own limit; the projection is not.
        GLint maxViewport[2] = {};
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[1], 0);
        EXPECT_EQ(viewport[2], std::min(c.viewportWidth, maxViewport[0]));
        EXPECT_EQ(viewport[3], std::min(c.viewportHeight, maxViewport[1]));

        // A centred orthographic volume with depths +100 (near) to -100 (far).
        Matrix p = CurrentMatrix(GL_PROJECTION_MATRIX);
        EXPECT_NEAR(p[0], 1.0 / c.halfWidth, 1e-6 / c.halfWidth);
        EXPECT_NEAR(p[5], 1.0 / c.halfHeight, 1e-6 / c.halfHeight);
        EXPECT_NEAR(p[10], -0.01, 1e-9);
        EXPECT_DOUBLE_EQ(p[12], 0.0);
        EXPECT_DOUBLE_EQ(p[13], 0.0);
        EXPECT_DOUBLE_EQ(p[14], 0.0);
        EXPECT_DOUBLE_EQ(p[15], 1.0);

        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        ExpectIdentity(CurrentMatrix(GL_MODELVIEW_MATRIX));
    }
}

TEST_F(RenderStateTest, ResizeLeavesLightAndMaterialAlone)
{
    GLenum lightParameters[] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION};
    GLenum materialParameters[] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION};
    std::array<GLfloat, 4> lightBefore[4], materialBefore[4];
    for (int i = 0; i < 4; ++i) {
        lightBefore[i] = Light(lightParameters[i]);
        materialBefore[i] = Material(materialParameters[i]);
    }
    GLfloat shininessBefore = 0;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininessBefore);
    EXPECT_EQ(shininessBefore, 128.0f);
    EXPECT_EQ(Material(GL_SPECULAR), (std::array<GLfloat, 4>{0.8f, 0.8f, 0.8f, 1.0f}));
    EXPECT_EQ(Light(GL_AMBIENT), (std::array<GLfloat, 4>{0.15f, 0.15f, 0.15f, 1.0f}));
    EXPECT_EQ(Light(GL_DIFFUSE), (std::array<GLfloat, 4>{0.5f, 0.5f, 0.5f, 1.0f}));

    ReshapeView(1000, 250);
    ReshapeView(0, 0);
    ReshapeView(123, 457);

    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Light(lightParameters[i]), lightBefore[i]) << "light parameter " << i;
        EXPECT_EQ(Material(materialParameters[i]), materialBefore[i]) << "material parameter " << i;
    }
    GLfloat shininess = 0;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_EQ(shininess, shininessBefore);
}

} // namespace
