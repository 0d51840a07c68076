// The GL layer's side of WebGL: the context on the page's canvas, one
// program that draws clip-space triangles in their vertices' colours, and
// the framebuffer state, kept here so that a restored context gets it back.
#include "toolkit/web/gl/gl_layer.h"
#include "toolkit/web/gl/web_gl.h"

#include <emscripten.h>

// The state calls record what they are given in the statics below and pass it on to WebGL only
// while live is true, so a colour or viewport set before the window opens is kept. StartGlContext
// makes the context, reads its limits, sets live and calls RestoreGlContext, which builds the
// WebGL objects and replays the recorded state; the loop calls it again when the page reports a
// restored context. The scripts use Module.webGl without testing it, so their callers must test
// live first.
static_assert(sizeof(ClipVertex) == 20, "the vertex layout the program reads");

// What the program has set, for a restored context.
static GLfloat clearColour[4];
// Holds x, y, width and height, replayed only once viewportSet is true; until then a new context
// keeps WebGL's own default, the whole drawing buffer.
static GLint viewport[4];
static bool viewportSet;
static bool depthTest;
// What the context offers, read once it is made.
static bool doubleBuffered = true;
static GLint depthBits;
static GLint maxViewport[2];
// Whether there is a context to draw on: calls before the window opens or
// after it has closed change the state alone.
static bool live;

// (Module.webGl holds the context and the layer's WebGL objects.)
EM_JS(int, MakeWebGlContext, (int depth, int preserve, char *why, int whySize), {
    var canvas = Module["canvas"];
    var reason = "";
    var noteReason = function(event)
    {
        reason = event.statusMessage || reason;
    };
    canvas.addEventListener("webglcontextcreationerror", noteReason, false);
    var gl = null;
    try {
        // With preserveDrawingBuffer off, the browser may clear the buffer once it has shown a
        // frame. A refusal usually comes back as null, with its reason sent to the listener, hence
        // the listener is added before this call.
        gl = canvas.getContext("webgl", {
            alpha : false,
            depth : !!depth,
            stencil : false,
            antialias : false,
            preserveDrawingBuffer : !!preserve
        });
    } catch (error) {
        reason = String(error);
    }
    canvas.removeEventListener("webglcontextcreationerror", noteReason, false);
    if (!gl) {
        stringToUTF8(reason || "the browser gives the page no WebGL context", why, whySize);
        return 0;
    }
    Module["webGl"] = {gl : gl};
    return 1;
});

// Attribute locations take effect at linking, so they are bound before it. Each
// vertexAttribPointer captures the buffer bound at that moment, so the buffer comes first, and it
// stays bound for DrawWebGlTriangles. A vertex is 20 bytes: four floats at offset 0, then four
// colour bytes at 16, normalised so that 255 reads as 1.0.
EM_JS(void, MakeWebGlObjects, (), {
    var gl = Module["webGl"].gl;
    var program = gl.createProgram();
    var attach = function(type, source)
    {
        var shader = gl.createShader(type);
        gl.shaderSource(shader, source);
        gl.compileShader(shader);
        gl.attachShader(program, shader);
    };
    attach(gl.VERTEX_SHADER, "attribute vec4 position; attribute vec4 colour;" +
                                 "varying vec4 shade;" +
                                 "void main() { gl_Position = position; shade = colour; }");
    attach(gl.FRAGMENT_SHADER, "precision mediump float; varying vec4 shade;" +
                                   "void main() { gl_FragColor = shade; }");
    gl.bindAttribLocation(program, 0, "position");
    gl.bindAttribLocation(program, 1, "colour");
    gl.linkProgram(program);
    gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.enableVertexAttribArray(0);
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 20, 0);
    gl.vertexAttribPointer(1, 4, gl.UNSIGNED_BYTE, true, 20, 16);
});

// The pointers are byte addresses while HEAP32 counts four-byte integers, hence the shift: address
// 1000 is element 250. dimensions must have room for two values.
EM_JS(void, ReadWebGlLimits, (GLint * depth, GLint *dimensions), {
    var gl = Module["webGl"].gl;
    var limits = gl.getParameter(gl.MAX_VIEWPORT_DIMS);
    HEAP32[depth >> 2] = gl.getParameter(gl.DEPTH_BITS);
    HEAP32[dimensions >> 2] = limits[0];
    HEAP32[(dimensions >> 2) + 1] = limits[1];
});

EM_JS(void, SetWebGlClearColour, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha),
      { Module["webGl"].gl.clearColor(red, green, blue, alpha); });

EM_JS(void, SetWebGlViewport, (GLint x, GLint y, GLsizei width, GLsizei height),
      { Module["webGl"].gl.viewport(x, y, width, height); });

EM_JS(void, SetWebGlDepthTest, (int enabled), {
    var gl = Module["webGl"].gl;
    if (enabled)
        gl.enable(gl.DEPTH_TEST);
    else
        gl.disable(gl.DEPTH_TEST);
});

EM_JS(void, ClearWebGl, (GLbitfield mask), { Module["webGl"].gl.clear(mask); });

// count is in vertices, not triangles: 36 vertices upload 720 bytes and draw 12 triangles.
// subarray is only a view of the program's memory, but bufferData copies it before returning, so
// the caller may reuse the array.
EM_JS(void, DrawWebGlTriangles, (const void *vertices, int count), {
    var gl = Module["webGl"].gl;
    gl.bufferData(gl.ARRAY_BUFFER, HEAPU8.subarray(vertices, vertices + count * 20),
                  gl.STREAM_DRAW);
    gl.drawArrays(gl.TRIANGLES, 0, count);
});

EM_JS(void, EndWebGlCommands, (int wait), {
    var gl = Module["webGl"].gl;
    if (wait)
        gl.finish();
    else
        gl.flush();
});

// Losing the context on purpose frees its resources now instead of whenever the browser collects
// it.
EM_JS(void, LetWebGlGo, (), {
    var gl = Module["webGl"].gl;
    var loser = gl.getExtension("WEBGL_lose_context");
    if (loser)
        loser.loseContext();
    Module["webGl"] = null;
});

bool StartGlContext(bool depth, bool singleBuffered, char *why, int whySize)
{
    if (!MakeWebGlContext(depth, singleBuffered, why, whySize))
        return false;
    doubleBuffered = !singleBuffered;
    ReadWebGlLimits(&depthBits, maxViewport);
    // Must precede RestoreGlContext, which does nothing while live is false.
    live = true;
    RestoreGlContext();
    return true;
}

void RestoreGlContext(void)
{
    if (!live)
        return;
    // Objects of a lost context are gone for good, so they are made anew before any state is
    // replayed.
    MakeWebGlObjects();
    SetWebGlClearColour(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    if (viewportSet)
        SetWebGlViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    SetWebGlDepthTest(depthTest);
}

void ReleaseGlContext(void)
{
    if (live)
        LetWebGlGo();
    live = false;
}

void DrawTriangles(const ClipVertex *vertices, int count)
{
    if (live)
        DrawWebGlTriangles(vertices, count);
}

void glEnable(GLenum capability)
{
    // The lighting code is asked first; a capability it accepts goes no further.
    if (SetLightingCapability(capability, true) || capability != GL_DEPTH_TEST)
        return;
    depthTest = true;
    if (live)
        SetWebGlDepthTest(1);
}

void glDisable(GLenum capability)
{
    if (SetLightingCapability(capability, false) || capability != GL_DEPTH_TEST)
        return;
    depthTest = false;
    if (live)
        SetWebGlDepthTest(0);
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
    // Clamped before recording: 1.5 is kept as 1.0 and -0.2 as 0.0.
    for (int i = 0; i < 4; ++i)
        clearColour[i] = colour[i] < 0.0f ? 0.0f : (colour[i] > 1.0f ? 1.0f : colour[i]);
    if (live)
        SetWebGlClearColour(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
}

void glClear(GLbitfield mask)
{
    // WebGL rejects the whole clear if the mask holds a bit it does not know, so other bits are
    // dropped.
    if (live)
        ClearWebGl(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    // A negative size leaves the recorded viewport untouched, so a restore replays the last
    // accepted one.
    if (width < 0 || height < 0)
        return;
    viewport[0] = x;
    viewport[1] = y;
    viewport[2] = width;
    viewport[3] = height;
    viewportSet = true;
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
