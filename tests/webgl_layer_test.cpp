// The GL layer over WebGL against Mesa, without a browser. render/'s scene
// is opened at the program's start-up size and painted, resized and
// painted, then painted again without a reshape, as an expose paints it:
// once by the layer (webgl_layer_scene prints what the layer hands WebGL)
// and once by Mesa in feedback mode, which gives each vertex's window
// coordinates and lit colour. The layer must put every corner where Mesa
// puts it and give it the byte Mesa's colour rounds to.
#include "render/scene.h"
#include "snapshot/offscreen_context.h"
#include "tests/support/child_process.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Single precision in Mesa's order leaves the layer within a unit in the
// last place of Mesa's window coordinates (under 5e-5 of a pixel at 1000
// pixels; 1.5e-8 in depth): the bounds allow about four. A colour is a
// byte, Mesa's rounded to the nearest, so it lies within half a step of
// Mesa's, with a little slack for a value that falls near half a step.
constexpr double kPixelTolerance = 2.5e-4;
constexpr double kDepthTolerance = 1.0e-7;
constexpr double kColourTolerance = 0.5 + 1.0e-3; // in steps of 1/255

// A vertex in window coordinates (z the depth in [0, 1]), its colour in
// steps of 1/255.
struct WindowVertex {
    double x, y, z;
    double colour[4];
};
using Triangle = std::array<WindowVertex, 3>;
using Frame = std::vector<Triangle>;

struct Size {
    int width, height;
};

// Light 0's ambient and diffuse greys, when they are to differ from the
// scene's own.
struct Light {
    bool set;
    float ambient, diffuse;
};
constexpr Light kSceneLight = {false, 0, 0};

// The program opens at 250 x 250.
constexpr Size kStartUp = {250, 250};

std::string SizeArgument(Size size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

void PrintTo(Size size, std::ostream *out)
{
    *out << SizeArgument(size);
}

std::string ThreeFigures(double value)
{
    std::ostringstream text;
    text.precision(3);
    text << value;
    return text.str();
}

// What the layer hands WebGL for each paint, taken to window coordinates
// as WebGL takes it (depth range [0, 1]).
std::vector<Frame> LayerFrames(const std::vector<Size> &sizes, Light light)
{
    std::vector<std::string> argv = {WEBGL_LAYER_SCENE};
    if (light.set)
        argv.push_back("light=" + std::to_string(light.ambient) + "," +
                       std::to_string(light.diffuse));
    for (Size size : sizes)
        argv.push_back(SizeArgument(size));
    argv.emplace_back("paint");
    Child child = StartChild(argv, "");
    int status = -1;
    EXPECT_TRUE(WaitChild(child, 10000, &status));
    EXPECT_EQ(status, 0) << child.errText;

    std::vector<Frame> frames(1);
    std::vector<WindowVertex> pending;
    double viewport[4] = {};
    for (const std::string &line : OutputLines(child)) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "viewport") {
            for (double &value : viewport)
                words >> value;
        } else if (what == "vertex") {
            double clip[4];
            WindowVertex vertex{};
            for (double &value : clip)
                words >> value;
            for (double &value : vertex.colour)
                words >> value;
            vertex.x = viewport[0] + (clip[0] / clip[3] + 1.0) * viewport[2] / 2.0;
            vertex.y = viewport[1] + (clip[1] / clip[3] + 1.0) * viewport[3] / 2.0;
            vertex.z = (clip[2] / clip[3] + 1.0) / 2.0;
            pending.push_back(vertex);
            if (pending.size() == 3) {
                frames.back().push_back({pending[0], pending[1], pending[2]});
                pending.clear();
            }
        } else if (what == "present") {
            EXPECT_TRUE(pending.empty()) << "a frame ends inside a triangle";
            frames.emplace_back();
        }
        EXPECT_FALSE(words.fail()) << "unreadable line: " << line;
    }
    frames.pop_back();
    return frames;
}

// One paint in feedback mode: its triangles in window coordinates.
Frame PaintInFeedback(void)
{
    // Far more than the scene's twelve triangles need: a token, a count and
    // three vertices of x, y, z and RGBA each.
    std::vector<GLfloat> feedback(4096);
    glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D_COLOR, feedback.data());
    glRenderMode(GL_FEEDBACK);
    DrawScene();
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GT(used, 0) << "the feedback buffer overflowed or stayed empty";

    Frame frame;
    for (GLint i = 0; i < used;) {
        EXPECT_EQ(feedback[i], GL_POLYGON_TOKEN) << "token " << feedback[i];
        EXPECT_EQ(feedback[i + 1], 3.0f) << "a polygon that is no triangle";
        if (feedback[i] != GL_POLYGON_TOKEN || feedback[i + 1] != 3.0f)
            break;
        i += 2;
        Triangle triangle;
        for (WindowVertex &vertex : triangle) {
            vertex.x = feedback[i];
            vertex.y = feedback[i + 1];
            vertex.z = feedback[i + 2];
            for (int c = 0; c < 4; ++c)
                vertex.colour[c] = double(feedback[i + 3 + c]) * 255.0;
            i += 7;
        }
        frame.push_back(triangle);
    }
    return frame;
}

// The same paints in Mesa's feedback mode, on a context of the last size.
std::vector<Frame> MesaFrames(const std::vector<Size> &sizes, Light light)
{
    std::vector<Frame> frames;
    if (OpenOffscreenContext("webgl_layer_test", sizes.back().width, sizes.back().height) !=
        OFFSCREEN_OK) {
        ADD_FAILURE() << "no offscreen context";
        return frames;
    }
    SetupRenderState();
    if (light.set) {
        const GLfloat ambient[4] = {light.ambient, light.ambient, light.ambient, 1.0f};
        const GLfloat diffuse[4] = {light.diffuse, light.diffuse, light.diffuse, 1.0f};
        glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    }
    for (Size size : sizes) {
        ReshapeView(size.width, size.height);
        frames.push_back(PaintInFeedback());
    }
    frames.push_back(PaintInFeedback());
    CloseOffscreenContext();
    return frames;
}

bool SameVertex(const WindowVertex &a, const WindowVertex &b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.colour[0] == b.colour[0] &&
           a.colour[1] == b.colour[1] && a.colour[2] == b.colour[2] && a.colour[3] == b.colour[3];
}

// The distinct corners of two triangles that make one quad.
std::vector<WindowVertex> Corners(const Triangle &first, const Triangle &second)
{
    std::vector<WindowVertex> corners;
    for (const Triangle *triangle : {&first, &second})
        for (const WindowVertex &vertex : *triangle) {
            bool seen = false;
            for (const WindowVertex &corner : corners)
                seen = seen || SameVertex(corner, vertex);
            if (!seen)
                corners.push_back(vertex);
        }
    return corners;
}

// Which side of the line from a to b the point p lies on.
double Side(const WindowVertex &a, const WindowVertex &b, const WindowVertex &p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Whether the two triangles cover their quad once: they share a diagonal,
// with their third corners on either side of it.
bool TileTheQuad(const Triangle &first, const Triangle &second)
{
    std::vector<const WindowVertex *> shared;
    const WindowVertex *ownFirst = nullptr, *ownSecond = nullptr;
    for (const WindowVertex &a : first) {
        bool inSecond = false;
        for (const WindowVertex &b : second)
            inSecond = inSecond || SameVertex(a, b);
        if (inSecond)
            shared.push_back(&a);
        else
            ownFirst = &a;
    }
    for (const WindowVertex &b : second) {
        bool inFirst = false;
        for (const WindowVertex &a : first)
            inFirst = inFirst || SameVertex(a, b);
        if (!inFirst)
            ownSecond = &b;
    }
    if (shared.size() != 2 || ownFirst == nullptr || ownSecond == nullptr)
        return false;
    return Side(*shared[0], *shared[1], *ownFirst) * Side(*shared[0], *shared[1], *ownSecond) < 0.0;
}

// The largest differences found, for the record (the XML output's
// properties).
struct Deviation {
    double pixels = 0, depth = 0, colour = 0;
};

void ExpectSameQuad(const std::vector<WindowVertex> &mesa, const std::vector<WindowVertex> &layer,
                    Deviation *deviation)
{
    ASSERT_EQ(mesa.size(), 4u);
    ASSERT_EQ(layer.size(), 4u) << "the layer's two triangles do not have the quad's four corners";
    for (const WindowVertex &expected : mesa) {
        const WindowVertex *nearest = nullptr;
        double distance = 0;
        for (const WindowVertex &corner : layer) {
            const double d = std::hypot(corner.x - expected.x, corner.y - expected.y);
            if (nearest == nullptr || d < distance) {
                nearest = &corner;
                distance = d;
            }
        }
        const std::string where = "Mesa's corner at (" + std::to_string(expected.x) + ", " +
                                  std::to_string(expected.y) + ")";
        EXPECT_LE(distance, kPixelTolerance) << where;
        EXPECT_NEAR(nearest->z, expected.z, kDepthTolerance) << where;
        deviation->pixels = std::max(deviation->pixels, distance);
        deviation->depth = std::max(deviation->depth, std::abs(nearest->z - expected.z));
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(nearest->colour[c], expected.colour[c], kColourTolerance)
                << where << ", channel " << c << " (in 1/255)";
            deviation->colour =
                std::max(deviation->colour, std::abs(nearest->colour[c] - expected.colour[c]));
        }
    }
}

// Both paint at these sizes and once more, under that light.
void ExpectLayerDrawsAsMesa(const std::vector<Size> &sizes, Light light)
{
    const std::vector<Frame> mesa = MesaFrames(sizes, light);
    const std::vector<Frame> layer = LayerFrames(sizes, light);
    ASSERT_EQ(mesa.size(), sizes.size() + 1);
    ASSERT_EQ(layer.size(), mesa.size()) << "paints the layer presented";

    Deviation deviation;
    for (size_t f = 0; f < mesa.size(); ++f) {
        SCOPED_TRACE(f < sizes.size() ? "paint at " + SizeArgument(sizes[f]) : "repaint");
        ASSERT_EQ(mesa[f].size(), 12u) << "Mesa's triangles: six quads";
        ASSERT_EQ(layer[f].size(), mesa[f].size());
        for (size_t q = 0; q < 6; ++q) {
            SCOPED_TRACE("quad " + std::to_string(q));
            const Triangle &first = layer[f][2 * q], &second = layer[f][2 * q + 1];
            EXPECT_TRUE(TileTheQuad(first, second))
                << "the layer's two triangles overlap or leave part of the quad out";
            ExpectSameQuad(Corners(mesa[f][2 * q], mesa[f][2 * q + 1]), Corners(first, second),
                           &deviation);
        }
    }
    ::testing::Test::RecordProperty("pixels", ThreeFigures(deviation.pixels));
    ::testing::Test::RecordProperty("depth", ThreeFigures(deviation.depth));
    ::testing::Test::RecordProperty("colour", ThreeFigures(deviation.colour));
}

class WebGlLayerTest : public ::testing::TestWithParam<Size>
{
};

TEST_P(WebGlLayerTest, PutsEachCornerWhereMesaDoesInMesasColour)
{
    ExpectLayerDrawsAsMesa({kStartUp, GetParam()}, kSceneLight);
}

// The sizes the browser suites draw at (500 x 500 is 250 x 250 at a
// devicePixelRatio of 2).
INSTANTIATE_TEST_SUITE_P(BrowserSizes, WebGlLayerTest,
                         ::testing::Values(Size{250, 250}, Size{640, 360}, Size{320, 180},
                                           Size{1, 1}, Size{400, 250}, Size{250, 420},
                                           Size{300, 300}, Size{500, 500}, Size{1000, 700}),
                         [](const ::testing::TestParamInfo<Size> &info) {
                             return SizeArgument(info.param);
                         });

// The scene's colours stay inside [0, 1]; a light with a negative ambient
// and a diffuse of 3 takes the unlit faces below 0 and the brightest above
// 1, with the rest between, so that the clamp shows at both ends.
TEST(WebGlLayerSaturation, ClampsColoursAtBothEndsAsMesaDoes)
{
    ExpectLayerDrawsAsMesa({kStartUp}, {true, -1.0f, 3.0f});
}

} // namespace
