// What the GL layer's files share (internal to webgl/): the layer
// does the transform and the lighting of OpenGL 1.1 itself, per vertex and
// in single precision as a software pipeline does, and hands WebGL only
// clip-space triangles with one colour per vertex.
#pragma once

#include <GL/gl.h>

#include <cmath>

// Scales a three-component vector to unit length; a zero vector stays as
// it is.
inline void Normalise(GLfloat *v)
{
    const GLfloat length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0.0f)
        return;
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

// A colour channel as OpenGL keeps it: within [0, 1].
inline GLfloat ClampToUnit(GLfloat value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// Matrices are column-major, as OpenGL's: element (row, column) is at
// [column * 4 + row].
void MultiplyMatrices(const GLfloat *left, const GLfloat *right, GLfloat *product);
const GLfloat *ModelviewMatrix(void);
const GLfloat *ProjectionMatrix(void);
// Whether the modelview holds only rotations and translations, so that it
// turns normals as it is.
bool ModelviewIsRigid(void);

// glEnable and glDisable for the capabilities lighting owns; false for any
// other.
bool SetLightingCapability(GLenum capability, bool enabled);
// The colour of a vertex with this eye-space normal and current colour,
// lit as OpenGL 1.1 defines it (or the colour itself with lighting off),
// clamped to [0, 1].
void ShadeVertex(const GLfloat *eyeNormal, const GLfloat *colour, GLfloat *shaded);

// One vertex as WebGL gets it: clip coordinates and 8-bit colour.
struct ClipVertex {
    GLfloat position[4];
    unsigned char colour[4];
};
// Draws the triangles, three vertices each, with the depth test as set.
void DrawTriangles(const ClipVertex *vertices, int count);
