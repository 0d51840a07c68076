// The state that start-up and each reshape leave in a real context: the
// light, the material, the clear colour, the matrices and the projection.
#include "render/scene.h"
#include "snapshot/offscreen_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace
{

using Matrix = std::array<GLdouble, 16>;
using Vector = std::array<GLfloat, 4>;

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

Vector Light(GLenum parameter)
{
    Vector v{};
    glGetLightfv(GL_LIGHT0, parameter, v.data());
    return v;
}

Vector Material(GLenum face, GLenum parameter)
{
    Vector v{};
    glGetMaterialfv(face, parameter, v.data());
    return v;
}

GLfloat Shininess(GLenum face)
{
    GLfloat shininess = 0;
    glGetMaterialfv(face, GL_SHININESS, &shininess);
    return shininess;
}

GLint Integer(GLenum which)
{
    GLint value = 0;
    glGetIntegerv(which, &value);
    return value;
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

TEST_F(RenderStateTest, LightZeroShinesFromTheViewerWithItsColours)
{
    // Stored through the look-at camera: directional, along +z in eye space,
    // so it stays where the viewer is whatever the modelview holds later.
    Vector position = Light(GL_POSITION);
    EXPECT_NEAR(position[0], 0.0f, 1e-5f);
    EXPECT_NEAR(position[1], 0.0f, 1e-5f);
    EXPECT_NEAR(position[2], 10.0f, 1e-5f);
    EXPECT_EQ(position[3], 0.0f);

    EXPECT_EQ(Light(GL_AMBIENT), (Vector{0.15f, 0.15f, 0.15f, 1.0f}));
    EXPECT_EQ(Light(GL_DIFFUSE), (Vector{0.5f, 0.5f, 0.5f, 1.0f}));
    // White highlights: light 0 keeps its own specular colour.
    EXPECT_EQ(Light(GL_SPECULAR), (Vector{1.0f, 1.0f, 1.0f, 1.0f}));
}

// What a face drawn in a colour reflects: the colour as ambient and diffuse
// reflectance on front faces, with the fixed highlight; back faces keep the
// material as it was set.
TEST_F(RenderStateTest, FrontFacesReflectTheirColourUnderAFixedHighlight)
{
    const Vector specular = {0.8f, 0.8f, 0.8f, 1.0f};
    const Vector ambient = {0.15f, 0.15f, 0.15f, 1.0f};
    for (Vector colour : {Vector{1, 0, 0, 1}, Vector{0, 1, 0, 1}, Vector{0, 0, 1, 1}}) {
        SCOPED_TRACE(::testing::Message() << colour[0] << " " << colour[1] << " " << colour[2]);
        glColor4fv(colour.data());
        EXPECT_EQ(Material(GL_FRONT, GL_AMBIENT), colour);
        EXPECT_EQ(Material(GL_FRONT, GL_DIFFUSE), colour);
        EXPECT_EQ(Material(GL_FRONT, GL_SPECULAR), specular);
        EXPECT_EQ(Shininess(GL_FRONT), 128.0f);

        EXPECT_EQ(Material(GL_BACK, GL_AMBIENT), ambient);
        EXPECT_EQ(Material(GL_BACK, GL_SPECULAR), specular);
        EXPECT_EQ(Shininess(GL_BACK), 128.0f);
    }
    EXPECT_EQ(Material(GL_FRONT, GL_EMISSION), (Vector{0, 0, 0, 1}));
}

// What the frame tests cannot see: the clear colour's alpha. Their surfaces
// have no alpha bits, but a window's may (an EGL config or a visual with
// alpha), and there a clear to alpha 0 would show the desktop through the
// background. (Depth test, lighting, colour tracking and no culling show in
// every frame that DrawSceneTest checks; the matrices after each reshape are
// ProjectionKeepsTheShorterSideAt250Units's.)
TEST_F(RenderStateTest, StartUpClearsToOpaqueBlack)
{
    Vector clear{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
    EXPECT_EQ(clear, (Vector{0, 0, 0, 1}));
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

        // Ready to draw: the modelview current, holding the identity.
        EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
        ExpectIdentity(CurrentMatrix(GL_MODELVIEW_MATRIX));
    }
}

TEST_F(RenderStateTest, ResizeLeavesLightAndMaterialAlone)
{
    const GLenum lightParameters[] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION};
    const GLenum materialParameters[] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION};
    const GLenum faces[] = {GL_FRONT, GL_BACK};
    Vector lightBefore[4], materialBefore[2][4];
    for (int i = 0; i < 4; ++i) {
        lightBefore[i] = Light(lightParameters[i]);
        for (int f = 0; f < 2; ++f)
            materialBefore[f][i] = Material(faces[f], materialParameters[i]);
    }

    ReshapeView(1000, 250);
    ReshapeView(0, 0);
    ReshapeView(123, 457);

    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Light(lightParameters[i]), lightBefore[i]) << "light parameter " << i;
        for (int f = 0; f < 2; ++f)
            EXPECT_EQ(Material(faces[f], materialParameters[i]), materialBefore[f][i])
                << "face " << f << ", material parameter " << i;
    }
    EXPECT_EQ(Shininess(GL_FRONT), 128.0f);
    EXPECT_EQ(Shininess(GL_BACK), 128.0f);
}

} // namespace
