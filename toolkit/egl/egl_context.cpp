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
    // Alpha bits are not asked for, but EGL lists configs with and without
    // them alike; one without keeps a compositor from blending the window.
    EGLConfig configs[64];
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, configs, 64, &count) || count < 1)
        return false;
    *config = configs[0];
    for (EGLint i = 0; i < count; ++i) {
        EGLint alpha = 0;
        if (eglGetConfigAttrib(display, configs[i], EGL_ALPHA_SIZE, &alpha) && alpha == 0) {
            *config = configs[i];
            break;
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
