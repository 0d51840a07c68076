// The GL layer's side of WebGL: the context on the page's canvas, one
// program that draws clip-space triangles in their vertices' colours, and
// the framebuffer state, kept here so that a restored context gets it back.
#include "webgl/gl_layer.h"
#include "webgl/web_gl.h"

#include <emscripten.h>

static_assert(sizeof(ClipVertex) == 20, "the vertex layout the program reads");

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

// (Module.webGl holds the context and the layer's WebGL objects.) The
// canvas's own buffers need no depth: the scene is drawn into a frame of the
// layer's own and copied to the canvas when presented.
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
        gl = canvas.getContext("webgl", {
            alpha : false,
            depth : false,
            stencil : false,
            antialias : false,
            preserveDrawingBuffer : !!preserve
        });
    } catch (error) {
        reason = String(error);
    }
    canvas.removeEventListener("webglcontextcreationerror", noteReason, false);
    if (!gl) {
        // (Browsers end their reasons with a full stop; the report adds its own.)
        while (reason.length > 0 && ". ".indexOf(reason.charAt(reason.length - 1)) >= 0)
            reason = reason.slice(0, -1);
        stringToUTF8(reason || "the browser gives the page no WebGL context", why, whySize);
        return 0;
    }
    Module["webGl"] = {gl : gl, depth : !!depth};
    return 1;
});

// One program, linked once, that does two jobs (a program fewer to compile
// before the first frame): drawing the scene's clip-space triangles in their
// vertices' colours upside down into the layer's frame, and copying the
// frame the right way up onto the canvas, a texel to a pixel (copying set).
// Mesa draws into framebuffer objects row by row from the other end than
// into a window, so a pixel centre that lies exactly on an edge falls to the
// other side of it there; drawn upside down into one, the frame is
// rasterised as Mesa rasterises a window. (Browsers on Mesa draw WebGL into
// framebuffer objects themselves.)
EM_JS(void, MakeWebGlObjects, (), {
    var layer = Module["webGl"];
    var gl = layer.gl;
    var program = gl.createProgram();
    var stage = function(type, source)
    {
        var shader = gl.createShader(type);
        gl.shaderSource(shader, source);
        gl.compileShader(shader);
        gl.attachShader(program, shader);
    };
    var high = "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\n" +
               "precision mediump float;\n#endif\n";
    // Browsers may keep a 16-bit depth buffer in 24 bits (Firefox does), where
    // depths that Mesa's 16 bits hold equal, as at the edge two faces share,
    // would differ: each depth is rounded to 16 bits here, as Mesa rounds it.
    // (The canvas has no depth buffer: the copy's depths go nowhere.)
    var sixteen = layer.depth && gl.getExtension("EXT_frag_depth");
    stage(gl.VERTEX_SHADER,
          "attribute vec4 position; attribute vec4 colour; uniform bool copying;" +
              " varying vec4 shade; varying vec2 place; void main() {" +
              " if (copying) { place = vec2(position.x, -position.y) * 0.5 + 0.5;" +
              " gl_Position = vec4(position.xy, 0.0, 1.0); }" +
              " else { gl_Position = vec4(position.x, -position.y, position.zw);" +
              " shade = colour; } }");
    stage(
        gl.FRAGMENT_SHADER,
        (sixteen ? "#extension GL_EXT_frag_depth : enable\n" : "") + high +
            "uniform bool copying; uniform sampler2D frame; varying vec4 shade;" +
            " varying vec2 place; void main() {" +
            " gl_FragColor = copying ? texture2D(frame, place) : shade;" +
            (sixteen ? " gl_FragDepthEXT = floor(gl_FragCoord.z * 65535.0 + 0.5) / 65535.0;" : "") +
            " }");
    gl.bindAttribLocation(program, 0, "position");
    gl.bindAttribLocation(program, 1, "colour");
    gl.linkProgram(program);
    gl.useProgram(program);
    layer.copying = gl.getUniformLocation(program, "copying");
    layer.vertices = gl.createBuffer();
    layer.corners = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, layer.corners);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([ -1, -1, 1, -1, -1, 1, 1, 1 ]),
                  gl.STATIC_DRAW);
    layer.colours = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, layer.colours);
    [ gl.TEXTURE_MIN_FILTER, gl.TEXTURE_MAG_FILTER ].forEach(
        function(filter) { gl.texParameteri(gl.TEXTURE_2D, filter, gl.NEAREST); });
    [ gl.TEXTURE_WRAP_S, gl.TEXTURE_WRAP_T ].forEach(
        function(wrap) { gl.texParameteri(gl.TEXTURE_2D, wrap, gl.CLAMP_TO_EDGE); });
    layer.depths = layer.depth ? gl.createRenderbuffer() : null;
    layer.frame = gl.createFramebuffer();
    layer.width = layer.height = 0;
    // The frame is made at the canvas's size on first use.
    layer.fit = function()
    {
        var width = gl.drawingBufferWidth, height = gl.drawingBufferHeight;
        gl.bindFramebuffer(gl.FRAMEBUFFER, layer.frame);
        if (width == layer.width && height == layer.height)
            return;
        layer.width = width;
        layer.height = height;
        gl.bindTexture(gl.TEXTURE_2D, layer.colours);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, layer.colours,
                                0);
        if (layer.depths) {
            // 16 bits, as the program asks for and as Mesa gives it.
            gl.bindRenderbuffer(gl.RENDERBUFFER, layer.depths);
            gl.renderbufferStorage(gl.RENDERBUFFER, gl.DEPTH_COMPONENT16, width, height);
            gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.DEPTH_ATTACHMENT, gl.RENDERBUFFER,
                                       layer.depths);
        }
    };
});

EM_JS(void, ReadWebGlLimits,
      (GLint * depth, GLint *dimensions, GLint *viewport, GLint *largestFrame), {
          var layer = Module["webGl"];
          var gl = layer.gl;
          var limits = gl.getParameter(gl.MAX_VIEWPORT_DIMS);
          HEAP32[largestFrame >> 2] = Math.min(gl.getParameter(gl.MAX_TEXTURE_SIZE),
                                               gl.getParameter(gl.MAX_RENDERBUFFER_SIZE));
          HEAP32[depth >> 2] = layer.depth ? 16 : 0;
          HEAP32[dimensions >> 2] = limits[0];
          HEAP32[(dimensions >> 2) + 1] = limits[1];
          HEAP32[(viewport >> 2) + 2] = gl.drawingBufferWidth;
          HEAP32[(viewport >> 2) + 3] = gl.drawingBufferHeight;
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

EM_JS(void, ClearWebGl, (GLbitfield mask), {
    var layer = Module["webGl"];
    layer.fit();
    layer.gl.clear(mask);
});

EM_JS(void, DrawWebGlTriangles, (const void *vertices, int count), {
    var layer = Module["webGl"];
    var gl = layer.gl;
    layer.fit();
    // (The frame's texture bound while drawing into the frame would be a
    // feedback loop, which WebGL refuses, sampled or not.)
    gl.bindTexture(gl.TEXTURE_2D, null);
    gl.uniform1i(layer.copying, 0);
    gl.bindBuffer(gl.ARRAY_BUFFER, layer.vertices);
    gl.bufferData(gl.ARRAY_BUFFER, HEAPU8.subarray(vertices, vertices + count * 20),
                  gl.STREAM_DRAW);
    gl.enableVertexAttribArray(0);
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 20, 0);
    gl.vertexAttribPointer(1, 4, gl.UNSIGNED_BYTE, true, 20, 16);
    gl.drawArrays(gl.TRIANGLES, 0, count);
});

// Copies the frame onto the canvas, then puts back the state the program
// drew with.
EM_JS(void, ShowWebGlFrame, (int x, int y, int width, int height, int depthTest), {
    var layer = Module["webGl"];
    var gl = layer.gl;
    layer.fit();
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    gl.viewport(0, 0, layer.width, layer.height);
    gl.disable(gl.DEPTH_TEST);
    gl.uniform1i(layer.copying, 1);
    gl.bindTexture(gl.TEXTURE_2D, layer.colours);
    gl.bindBuffer(gl.ARRAY_BUFFER, layer.corners);
    gl.disableVertexAttribArray(1);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    gl.bindFramebuffer(gl.FRAMEBUFFER, layer.frame);
    gl.viewport(x, y, width, height);
    if (depthTest)
        gl.enable(gl.DEPTH_TEST);
});

EM_JS(void, EndWebGlCommands, (int wait), {
    var gl = Module["webGl"].gl;
    if (wait)
        gl.finish();
    else
        gl.flush();
});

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
    ReadWebGlLimits(&depthBits, maxViewport, viewport, &largestFrame);
    live = true;
    RestoreGlContext();
    return true;
}

void RestoreGlContext(void)
{
    if (!live)
        return;
    MakeWebGlObjects();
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

void ShowGlFrame(void)
{
    if (!live)
        return;
    ShowWebGlFrame(viewport[0], viewport[1], viewport[2], viewport[3], depthTest);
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
