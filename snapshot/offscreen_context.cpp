// The offscreen context, and the present operation for frames drawn in it.
#include "snapshot/offscreen_context.h"
#include "toolkit/backend/context_start.h"
#include "toolkit/egl/egl_context.h"
#include "toolkit/toolkit.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>

// The display doubles as the open flag: CloseOffscreenContext returns at once when it is unset,
// and otherwise resets all three together.
static EGLDisplay display = EGL_NO_DISPLAY;
static EGLContext context = EGL_NO_CONTEXT;
static EGLSurface surface = EGL_NO_SURFACE;

// Reports first and closes second, because the EGL calls in CloseOffscreenContext would replace
// the error code that eglGetError returns here.
static OffscreenResult Fail(const char *who, const char *what, OffscreenResult result)
{
    std::fprintf(stderr,
                 "%s: cannot draw offscreen: %s (EGL error 0x%x). Check that Mesa's "
                 "EGL and OpenGL drivers (libegl-mesa0, libgl1-mesa-dri) are installed.\n",
                 who, what, eglGetError());
    CloseOffscreenContext();
    return result;
}

static OffscreenResult TooLarge(const char *who, int width, int height, int maxWidth, int maxHeight)
{
    std::fprintf(stderr, "%s: %dx%d is larger than the GL can draw (at most %dx%d)\n", who, width,
                 height, maxWidth, maxHeight);
    CloseOffscreenContext();
    return OFFSCREEN_TOO_LARGE;
}

// Sets up display, config, surface and context in turn. Each failing path leaves through Fail or
// TooLarge, which release whatever exists by then, so the caller has nothing to close after a
// failure.
OffscreenResult OpenOffscreenContext(const char *who, int width, int height)
{
    // Releases an earlier context, so opening twice does not leak its handles.
    CloseOffscreenContext();
    display = StartEglDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY)
        return Fail(who, "no surfaceless EGL display", OFFSCREEN_FAILED);

    EGLConfig config;
    if (!ChooseEglConfig(display, EGL_PBUFFER_BIT, true, &config))
        return Fail(who, "no RGB surface with a depth buffer", OFFSCREEN_FAILED);

    // Asked before the surface is created, so an oversized frame is reported as too large and not
    // as a general failure. The zeros make a failed query refuse the frame.
    EGLint maxWidth = 0, maxHeight = 0;
    eglGetConfigAttrib(display, config, EGL_MAX_PBUFFER_WIDTH, &maxWidth);
    eglGetConfigAttrib(display, config, EGL_MAX_PBUFFER_HEIGHT, &maxHeight);
    if (width > maxWidth || height > maxHeight)
        return TooLarge(who, width, height, maxWidth, maxHeight);

    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE)
        return Fail(who, "cannot create the drawing surface", OFFSCREEN_FAILED);

    context = CreateEglContext(display, config);
    if (context == EGL_NO_CONTEXT)
        return Fail(who, "cannot create a desktop OpenGL context", OFFSCREEN_FAILED);
    if (!eglMakeCurrent(display, surface, surface, context))
        return Fail(who, "cannot make the context current", OFFSCREEN_FAILED);

    // A viewport larger than the GL's limit would be clamped: wrong picture.
    GLint maxViewport[2] = {};
    // The GL answers this only with a context current, hence a second size check this late.
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    if (width > maxViewport[0] || height > maxViewport[1])
        return TooLarge(who, width, height, maxViewport[0], maxViewport[1]);

    // The state a new window's context starts in.
    SetInitialContextState();
    return OFFSCREEN_OK;
}

void CloseOffscreenContext(void)
{
    if (display == EGL_NO_DISPLAY)
        return;
    // EGL puts off destroying a context or surface that is still current, so both are unbound
    // before the destroy calls.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT)
        eglDestroyContext(display, context);
    if (surface != EGL_NO_SURFACE)
        eglDestroySurface(display, surface);
    eglTerminate(display);
    display = EGL_NO_DISPLAY;
    context = EGL_NO_CONTEXT;
    surface = EGL_NO_SURFACE;
}

void ReadFrameRow(int width, int height, int row, unsigned char *rgb)
{
    // The default pack alignment of 4 rounds a 173-pixel row from 519 bytes up to 520. With 1, a
    // row is exactly 3 * width bytes, which is what rgb must have room for.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom: at height 250, row 0 is read from y = 249.
    glReadPixels(0, height - 1 - row, width, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

// A pbuffer has nothing to swap: the frame is there once drawing is done.
bool PresentFrame(void)
{
    if (context == EGL_NO_CONTEXT)
        return false;
    glFinish();
    return true;
}
