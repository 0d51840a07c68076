#include "toolkit/egl/egl_context.h"

#include <EGL/eglext.h>

EGLDisplay StartEglDisplay(EGLenum platform, void *nativeDisplay)
{
    // EGL 1.5's entry point where the library has it, the extension's
    // otherwise; both take the same arguments.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return EGL_NO_DISPLAY;
    EGLDisplay display = getPlatformDisplay(platform, nativeDisplay, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return EGL_NO_DISPLAY;
    return display;
}

// How far a config is from RGB 8/8/8 without alpha with the smallest depth
// buffer, most important first: other colour sizes, then alpha, then depth.
static long ConfigDistance(EGLDisplay display, EGLConfig config)
{
    EGLint red = 0, green = 0, blue = 0, alpha = 0, depth = 0;
    eglGetConfigAttrib(display, config, EGL_RED_SIZE, &red);
    eglGetConfigAttrib(display, config, EGL_GREEN_SIZE, &green);
    eglGetConfigAttrib(display, config, EGL_BLUE_SIZE, &blue);
    eglGetConfigAttrib(display, config, EGL_ALPHA_SIZE, &alpha);
    eglGetConfigAttrib(display, config, EGL_DEPTH_SIZE, &depth);
    bool otherColour = red != 8 || green != 8 || blue != 8;
    return (otherColour ? 2L << 16 : 0) + (alpha > 0 ? 1L << 16 : 0) + depth;
}

bool ChooseEglConfig(EGLDisplay display, EGLint surfaceType, bool withDepth, EGLConfig *config)
{
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 surfaceType,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 0,
                                 EGL_DEPTH_SIZE,
                                 withDepth ? 16 : 0,
                                 EGL_STENCIL_SIZE,
                                 0,
                                 EGL_NONE};
    // EGL lists deeper colour first (10/10/10/2 before 8/8/8), with and
    // without alpha alike, and a deeper depth buffer too: the first config
    // is rarely the one asked for. A 10-bit window shows white on weston's
    // software renderer, and alpha would have a compositor blend the window.
    // So the closest: 8/8/8, then no alpha, then the smallest depth buffer;
    // the first listed among equals, so that a platform offering only other
    // formats still opens.
    EGLConfig configs[64];
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, configs, 64, &count) || count < 1)
        return false;
    long bestRank = -1;
    for (EGLint i = 0; i < count; ++i) {
        long rank = ConfigDistance(display, configs[i]);
        if (bestRank < 0 || rank < bestRank) {
            bestRank = rank;
            *config = configs[i];
        }
    }
    return true;
}

EGLContext CreateEglContext(EGLDisplay display, EGLConfig config)
{
    if (!eglBindAPI(EGL_OPENGL_API))
        return EGL_NO_CONTEXT;
    return eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
}
