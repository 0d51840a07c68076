// Immediate mode: glBegin(GL_QUADS) to glEnd. Each vertex is transformed to
// clip space and lit as it arrives, with the matrices of the moment; each
// quad becomes two triangles, drawn at glEnd.
#include "webgl/gl_layer.h"

#include <cmath>

// Vertices a batch holds before it is drawn; a whole number of quads.
constexpr int kBatchQuads = 256;

static ClipVertex batch[kBatchQuads * 6];
static int batchCount;
static ClipVertex quad[4];
static int quadCount;
static bool inside;

static GLfloat colour[4] = {1, 1, 1, 1};
static GLfloat normal[3] = {0, 0, 1};

// Fixed for the whole of one glBegin-glEnd: the matrices cannot change inside.
static GLfloat modelviewProjection[16];
static GLfloat normalMatrix[9]; // column-major 3 x 3

// The inverse transpose of the modelview's upper 3 x 3, which turns normals;
// for rotations the matrix itself.
static void MakeNormalMatrix(const GLfloat *m)
{
    const GLfloat a = m[0], b = m[4], c = m[8];
    const GLfloat d = m[1], e = m[5], f = m[9];
    const GLfloat g = m[2], h = m[6], i = m[10];
    if (ModelviewIsRigid()) {
        const GLfloat same[9] = {a, d, g, b, e, h, c, f, i};
        for (int k = 0; k < 9; ++k)
            normalMatrix[k] = same[k];
        return;
    }
    const GLfloat cofactors[9] = {e * i - f * h, f * g - d * i, d * h - e * g,
                                  c * h - b * i, a * i - c * g, b * g - a * h,
                                  b * f - c * e, c * d - a * f, a * e - b * d};
    const GLfloat determinant = a * cofactors[0] + b * cofactors[1] + c * cofactors[2];
    for (int k = 0; k < 9; ++k)
        normalMatrix[k] = determinant == 0.0f ? 0.0f : cofactors[k] / determinant;
}

void glBegin(GLenum mode)
{
    if (inside || mode != GL_QUADS)
        return;
    inside = true;
    quadCount = 0;
    batchCount = 0;
    MultiplyMatrices(ProjectionMatrix(), ModelviewMatrix(), modelviewProjection);
    MakeNormalMatrix(ModelviewMatrix());
}

void glEnd(void)
{
    if (!inside)
        return;
    inside = false;
    // (An unfinished quad is dropped, as OpenGL drops it.)
    if (batchCount > 0)
        DrawTriangles(batch, batchCount);
    batchCount = 0;
}

void glColor3d(GLdouble red, GLdouble green, GLdouble blue)
{
    colour[0] = static_cast<GLfloat>(red);
    colour[1] = static_cast<GLfloat>(green);
    colour[2] = static_cast<GLfloat>(blue);
    colour[3] = 1.0f;
}

void glNormal3d(GLdouble x, GLdouble y, GLdouble z)
{
    normal[0] = static_cast<GLfloat>(x);
    normal[1] = static_cast<GLfloat>(y);
    normal[2] = static_cast<GLfloat>(z);
}

// The 8-bit value a colour channel (0 to 1) is written as: the nearest,
// halves up. Rounded here rather than by lround, which the web build's
// libm would make a call into JavaScript for each channel of each vertex.
static unsigned char ToByte(GLfloat value)
{
    const GLfloat scaled = value * 255.0f;
    const GLfloat whole = std::trunc(scaled);
    return static_cast<unsigned char>(whole + (scaled - whole >= 0.5f ? 1.0f : 0.0f));
}

static ClipVertex TransformAndLight(const GLfloat *position)
{
    ClipVertex vertex;
    const GLfloat *m = modelviewProjection;
    for (int row = 0; row < 4; ++row)
        vertex.position[row] = m[row] * position[0] + m[4 + row] * position[1] +
                               m[8 + row] * position[2] + m[12 + row];

    const GLfloat *n = normalMatrix;
    GLfloat eyeNormal[3];
    for (int row = 0; row < 3; ++row)
        eyeNormal[row] = n[row] * normal[0] + n[3 + row] * normal[1] + n[6 + row] * normal[2];
    GLfloat shaded[4];
    ShadeVertex(eyeNormal, colour, shaded);
    for (int i = 0; i < 4; ++i)
        vertex.colour[i] = ToByte(shaded[i]);
    return vertex;
}

void glVertex3d(GLdouble x, GLdouble y, GLdouble z)
{
    if (!inside)
        return;
    const GLfloat position[3] = {static_cast<GLfloat>(x), static_cast<GLfloat>(y),
                                 static_cast<GLfloat>(z)};
    quad[quadCount++] = TransformAndLight(position);
    if (quadCount < 4)
        return;
    quadCount = 0;
    // Two triangles on the diagonal from the first vertex.
    const int corners[6] = {0, 1, 2, 0, 2, 3};
    for (int corner : corners)
        batch[batchCount++] = quad[corner];
    if (batchCount == kBatchQuads * 6) {
        DrawTriangles(batch, batchCount);
        batchCount = 0;
    }
}
