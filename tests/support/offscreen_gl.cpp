/*
 * Keeps one EGL display, pbuffer surface and context in file-wide variables, and reads the current
 * colour buffer back as an image. Opening first closes whatever was open, then fills the three
 * handles in turn; a step that fails goes through Fail, which releases what had been made so far.
 * ReadFrame relies on a context being current, so it must come between a successful open and the
 * close.
 */
#include "tests/support/offscreen_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstring>

static EGLDisplay display = EGL_NO_DISPLAY;
static EGLContext context = EGL_NO_CONTEXT;
static EGLSurface surface = EGL_NO_SURFACE;

static bool Fail(const char *what)
{
    // The error code is read before the clean-up, whose own EGL calls would replace it.
    std::fprintf(stderr, "offscreen GL: %s (EGL error 0x%x)\n", what, eglGetError());
    CloseOffscreenContext();
    return false;
}

bool OpenOffscreenContext(int width, int height)
{
    CloseOffscreenContext();
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return Fail("no eglGetPlatformDisplayEXT");
    display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return Fail("no surfaceless EGL display");

    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                       EGL_ALPHA_SIZE, 0, EGL_DEPTH_SIZE, 16,
                                       EGL_STENCIL_SIZE, 0, EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        return Fail("no RGB 8/8/8 pbuffer config with a 16-bit depth buffer");

    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE)
        return Fail("cannot create the pbuffer");

    // EGL's current API starts as OpenGL ES, so desktop OpenGL must be bound before the context is
    // created.
    if (!eglBindAPI(EGL_OPENGL_API))
        return Fail("no desktop OpenGL");
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT)
        return Fail("cannot create a context");
    if (!eglMakeCurrent(display, surface, surface, context))
        return Fail("cannot make the context current");

    // As a toolkit leaves a new window's context.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    return true;
}

void CloseOffscreenContext()
{
    // Without a display there is nothing to release, which makes repeated closing harmless.
    if (display == EGL_NO_DISPLAY)
        return;
    // A context or surface that is still current is only marked for deletion, so both are released
    // from the thread first.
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

Image ReadFrame(int width, int height)
{
    Image image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<size_t>(width) * height * 3);
    std::vector<std::uint8_t> rows(image.rgb.size());
    // The default alignment of 4 would pad rows: a width of 5 gives 15 bytes, stored as 16, and
    // the stride below would no longer fit.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    const size_t stride = static_cast<size_t>(width) * 3;
    // GL returns the bottom row first, so with height 3 the image's row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&image.rgb[y * stride], &rows[(height - 1 - y) * stride], stride);
    return image;
}
