// The GL layer's side of WebGL: the state it has set, kept here so that a
// restored context gets it back, and the calls into its JavaScript
// (library_webgl.js), which draws straight into the page's canvas.
#include "webgl/gl_layer.h"
#include "webgl/web_gl.h"

#include <cstddef>

// What the program has set, for a restored context.
static GLfloat clearColour[4];
static GLint viewport[4]; // at first the whole canvas, as OpenGL has it
static bool depthTest;
// What the context offers, read once it is made.
static bool doubleBuffered = true;
static GLint depthBits;
static GLint maxViewport[2];
static GLint largestFrame;
// Whether there is a context to draw on: calls before the window opens or
// after it has closed change the state alone.
static bool live;

// library_webgl.js
extern "C" {
int MakeWebGlContext(int depth, int preserve, char *why, int whySize);
void MakeWebGlObjects(int stride, int colourOffset);
void ReadWebGlLimits(GLint *depth, GLint *dimensions, GLint *viewport, GLint *largestFrame);
void SetWebGlClearColour(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void SetWebGlViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void SetWebGlDepthTest(int enabled);
void ClearWebGl(GLbitfield mask);
void DrawWebGlTriangles(const void *vertices, int count);
void EndWebGlCommands(int wait);
void LetWebGlGo(void);
}

bool StartGlContext(bool depth, bool singleBuffered, char *why, int whySize)
{
    if (!MakeWebGlContext(depth, singleBuffered, why, whySize))
        return false;
    doubleBuffered = !singleBuffered;
    ReadWebGlLimits(&depthBits, maxViewport, viewport, &largestFrame);
    live = true;
    RestoreGlContext();
    return true;
}

void RestoreGlContext(void)
{
    if (!live)
        return;
    // The clip position comes first, as the program reads it.
    static_assert(offsetof(ClipVertex, position) == 0, "the position first");
    MakeWebGlObjects(sizeof(ClipVertex), offsetof(ClipVertex, colour));
    SetWebGlClearColour(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    SetWebGlViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    SetWebGlDepthTest(depthTest);
}

void ReleaseGlContext(void)
{
    if (live)
        LetWebGlGo();
    live = false;
}

int LargestGlFrame(void)
{
    return largestFrame;
}

void DrawTriangles(const ClipVertex *vertices, int count)
{
    if (live)
        DrawWebGlTriangles(vertices, count);
}

// Lighting's capabilities are the layer's own; the depth test is WebGL's.
static void SetCapability(GLenum capability, bool enabled)
{
    if (SetLightingCapability(capability, enabled) || capability != GL_DEPTH_TEST)
        return;
    depthTest = enabled;
    if (live)
        SetWebGlDepthTest(enabled);
}

void glEnable(GLenum capability)
{
    SetCapability(capability, true);
}

void glDisable(GLenum capability)
{
    SetCapability(capability, false);
}

// Smooth shading is the only model; every face is drawn, whichever way it
// is wound (nothing is culled, and two-sided lighting is off), so the front
// face changes nothing in the picture.
void glShadeModel(GLenum)
{
}
void glFrontFace(GLenum)
{
}

void glGetBooleanv(GLenum name, GLboolean *values)
{
    if (name == GL_DOUBLEBUFFER)
        values[0] = doubleBuffered ? GL_TRUE : GL_FALSE;
}

void glGetIntegerv(GLenum name, GLint *values)
{
    if (name == GL_DEPTH_BITS) {
        values[0] = depthBits;
    } else if (name == GL_MAX_VIEWPORT_DIMS) {
        values[0] = maxViewport[0];
        values[1] = maxViewport[1];
    }
}

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha)
{
    const GLfloat colour[4] = {red, green, blue, alpha};
    for (int i = 0; i < 4; ++i)
        clearColour[i] = ClampToUnit(colour[i]);
    if (live)
        SetWebGlClearColour(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
}

void glClear(GLbitfield mask)
{
    if (live)
        ClearWebGl(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (width < 0 || height < 0)
        return;
    viewport[0] = x;
    viewport[1] = y;
    viewport[2] = width;
    viewport[3] = height;
    if (live)
        SetWebGlViewport(x, y, width, height);
}

void glFlush(void)
{
    if (live)
        EndWebGlCommands(0);
}

void glFinish(void)
{
    if (live)
        EndWebGlCommands(1);
}
