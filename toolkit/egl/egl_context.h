// EGL set-up shared by the Wayland backend and the offscreen renderer: the
// display, the surface format the program asks for, and a desktop OpenGL
// context.
#pragma once

#include <EGL/egl.h>

// Opens and initialises the EGL display of a platform (EGL_PLATFORM_*);
// EGL_NO_DISPLAY when EGL has no such platform or it cannot start.
EGLDisplay StartEglDisplay(EGLenum platform, void *nativeDisplay);

// The first config with RGB 8/8/8, no alpha and no stencil, a 16-bit depth
// buffer when withDepth (none otherwise), desktop OpenGL and the surface
// type asked (EGL_WINDOW_BIT, EGL_PBUFFER_BIT); false when none exists.
bool ChooseEglConfig(EGLDisplay display, EGLint surfaceType, bool withDepth, EGLConfig *config);

// A desktop OpenGL context for the config; EGL_NO_CONTEXT on failure.
EGLContext CreateEglContext(EGLDisplay display, EGLConfig config);
