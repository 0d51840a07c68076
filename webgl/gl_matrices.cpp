// The modelview and projection stacks, the matrix calls and gluLookAt, in
// single precision with each product summed in order, as Mesa does, so that
// vertices land where its software rasteriser puts them.
#include "webgl/gl_layer.h"

#include <GL/glu.h>

#include <cmath>
#include <cstddef>
#include <cstring>

// The depths OpenGL 1.1 guarantees at the least.
constexpr int kModelviewDepth = 32;
constexpr int kProjectionDepth = 2;

static const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Just the bottom matrix starts as the identity. The levels above it hold zeros until glPushMatrix
// fills them, so a level must be entered through a push.
static GLfloat modelview[kModelviewDepth][16] = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
static GLfloat projection[kProjectionDepth][16] = {
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
static int modelviewTop;
static int projectionTop;
// The matrix calls below all act on the stack this selects, while ModelviewMatrix and
// ProjectionMatrix read their own stacks whatever it says.
static GLenum matrixMode = GL_MODELVIEW;
// Whether each modelview holds only rotations and translations, whose
// inverse transpose (for normals) is the matrix itself.
static bool modelviewRigid[kModelviewDepth] = {true};

static GLfloat *CurrentMatrix(void)
{
    return matrixMode == GL_PROJECTION ? projection[projectionTop] : modelview[modelviewTop];
}

// Gives left * right, so a vertex meets the right matrix first.
void MultiplyMatrices(const GLfloat *left, const GLfloat *right, GLfloat *product)
{
    // Built aside because MultiplyCurrent passes the same matrix as left and product; writing in
    // place would overwrite elements that later sums still read.
    GLfloat result[16];
    for (std::size_t row = 0; row < 4; ++row)
        for (std::size_t column = 0; column < 4; ++column)
            result[column * 4 + row] =
                left[row] * right[column * 4] + left[4 + row] * right[column * 4 + 1] +
                left[8 + row] * right[column * 4 + 2] + left[12 + row] * right[column * 4 + 3];
    std::memcpy(product, result, sizeof result);
}

const GLfloat *ModelviewMatrix(void)
{
    return modelview[modelviewTop];
}

bool ModelviewIsRigid(void)
{
    return modelviewRigid[modelviewTop];
}

const GLfloat *ProjectionMatrix(void)
{
    return projection[projectionTop];
}

// Other modes leave the selection alone, so every test against GL_PROJECTION can take the
// remaining case as the modelview.
void glMatrixMode(GLenum mode)
{
    if (mode == GL_MODELVIEW || mode == GL_PROJECTION)
        matrixMode = mode;
}

// The mode check keeps a change to the projection from altering how normals are turned.
static void NoteRigid(bool rigid)
{
    if (matrixMode == GL_MODELVIEW)
        modelviewRigid[modelviewTop] = rigid;
}

void glLoadIdentity(void)
{
    std::memcpy(CurrentMatrix(), identity, sizeof identity);
    NoteRigid(true);
}

// A push past the stack's depth, or a pop of its last matrix, is ignored,
// as OpenGL ignores it (with an error nobody here reads).
void glPushMatrix(void)
{
    int *top = matrixMode == GL_PROJECTION ? &projectionTop : &modelviewTop;
    int depth = matrixMode == GL_PROJECTION ? kProjectionDepth : kModelviewDepth;
    // With a depth of 2, the projection takes one push (0 + 1 < 2) and ignores the next (1 + 1 >=
    // 2).
    if (*top + 1 >= depth)
        return;
    // Taken before the top moves, since CurrentMatrix afterwards returns the new level.
    const GLfloat *below = CurrentMatrix();
    ++*top;
    std::memcpy(CurrentMatrix(), below, sizeof identity);
    if (matrixMode == GL_MODELVIEW)
        modelviewRigid[modelviewTop] = modelviewRigid[modelviewTop - 1];
}

// Nothing is copied back: the level below still holds its matrix and its rigid mark, and the next
// push overwrites the one left.
void glPopMatrix(void)
{
    int *top = matrixMode == GL_PROJECTION ? &projectionTop : &modelviewTop;
    if (*top > 0)
        --*top;
}

// The new matrix goes on the right, so the call made last is the first to act on a vertex. The
// rigid mark stays as it was, which is right for rotations and translations; other callers must
// clear it.
static void MultiplyCurrent(const GLfloat *matrix)
{
    MultiplyMatrices(CurrentMatrix(), matrix, CurrentMatrix());
}

void glMultMatrixf(const GLfloat *matrix)
{
    MultiplyCurrent(matrix);
    // An arbitrary matrix may scale or shear, so MakeNormalMatrix has to work out the inverse
    // transpose from here on.
    NoteRigid(false);
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    GLfloat length = std::sqrt(x * x + y * y + z * z);
    // An axis this short gives no dependable direction, and a zero one would divide by zero; the
    // matrix stays unchanged.
    if (length <= 1.0e-4f)
        return;
    x /= length;
    y /= length;
    z /= length;
    const double radians = double(angle) * 3.14159265358979323846 / 180.0;
    const GLfloat s = static_cast<GLfloat>(std::sin(radians));
    const GLfloat c = static_cast<GLfloat>(std::cos(radians));
    // Each product of two axis components first, as the rotation matrix is
    // written.
    const GLfloat xx = x * x, yy = y * y, zz = z * z;
    const GLfloat xy = x * y, yz = y * z, zx = z * x;
    const GLfloat xs = x * s, ys = y * s, zs = z * s;
    const GLfloat rest = 1.0f - c;
    // Filled column by column. For 90 degrees about z, s is 1 and c about 0, so element 1 is 1 and
    // element 4 is -1: x turns to y, and y to -x.
    GLfloat rotation[16] = {};
    rotation[0] = rest * xx + c;
    rotation[1] = rest * xy + zs;
    rotation[2] = rest * zx - ys;
    rotation[4] = rest * xy - zs;
    rotation[5] = rest * yy + c;
    rotation[6] = rest * yz + xs;
    rotation[8] = rest * zx + ys;
    rotation[9] = rest * yz - xs;
    rotation[10] = rest * zz + c;
    rotation[15] = 1.0f;
    MultiplyCurrent(rotation);
}

void glTranslated(GLdouble x, GLdouble y, GLdouble z)
{
    GLfloat translation[16];
    std::memcpy(translation, identity, sizeof identity);
    translation[12] = static_cast<GLfloat>(x);
    translation[13] = static_cast<GLfloat>(y);
    translation[14] = static_cast<GLfloat>(z);
    MultiplyCurrent(translation);
}

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearVal,
             GLdouble farVal)
{
    const GLfloat l = static_cast<GLfloat>(left), r = static_cast<GLfloat>(right);
    const GLfloat b = static_cast<GLfloat>(bottom), t = static_cast<GLfloat>(top);
    const GLfloat n = static_cast<GLfloat>(nearVal), f = static_cast<GLfloat>(farVal);
    // Compared after narrowing, so bounds that differ only as doubles are also caught before the
    // divisions below.
    if (l == r || b == t || n == f)
        return;
    GLfloat ortho[16] = {};
    // With left 0 and right 640, the scale is 2 / 640 and the offset -1, so x = 0 lands at -1 and
    // x = 640 at 1. Depth is negated because the eye looks down -z: z = -n lands at -1 and z = -f
    // at 1.
    ortho[0] = 2.0f / (r - l);
    ortho[5] = 2.0f / (t - b);
    ortho[10] = -2.0f / (f - n);
    ortho[12] = -(r + l) / (r - l);
    ortho[13] = -(t + b) / (t - b);
    ortho[14] = -(f + n) / (f - n);
    ortho[15] = 1.0f;
    MultiplyCurrent(ortho);
    NoteRigid(false);
}

static void Cross(const GLfloat *a, const GLfloat *b, GLfloat *product)
{
    product[0] = a[1] * b[2] - a[2] * b[1];
    product[1] = a[2] * b[0] - a[0] * b[2];
    product[2] = a[0] * b[1] - a[1] * b[0];
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
               GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ)
{
    // Subtracted in double and narrowed afterwards, which keeps small differences between large
    // coordinates.
    GLfloat forward[3] = {static_cast<GLfloat>(centerX - eyeX),
                          static_cast<GLfloat>(centerY - eyeY),
                          static_cast<GLfloat>(centerZ - eyeZ)};
    GLfloat up[3] = {static_cast<GLfloat>(upX), static_cast<GLfloat>(upY),
                     static_cast<GLfloat>(upZ)};
    GLfloat side[3];
    Normalise(forward);
    Cross(forward, up, side);
    // Forward and up need not be square to each other, so their product can be shorter than one.
    Normalise(side);
    // The up that is square to both.
    Cross(side, forward, up);

    GLfloat view[16];
    std::memcpy(view, identity, sizeof identity);
    // The axes become the rows of the matrix, which turns world directions into eye ones. From eye
    // (0, 0, 5) towards the origin with y up, forward is (0, 0, -1) and side (1, 0, 0), giving the
    // identity.
    for (std::size_t i = 0; i < 3; ++i) {
        view[i * 4] = side[i];
        view[i * 4 + 1] = up[i];
        view[i * 4 + 2] = -forward[i];
    }
    glMultMatrixf(view);
    // Multiplied in last so that it acts first: the eye moves to the origin before the turn. In
    // the same example, the world's origin ends at z = -5.
    glTranslated(-eyeX, -eyeY, -eyeZ);
}
