// EGL set-up shared by the Wayland backend and the offscreen renderer: the
// display, the surface format the program asks for, and a desktop OpenGL
// context.
#pragma once

#include <EGL/egl.h>

// Opens and initialises the EGL display of a platform (EGL_PLATFORM_*);
// EGL_NO_DISPLAY when EGL has no such platform or it cannot start.
EGLDisplay StartEglDisplay(EGLenum platform, void *nativeDisplay);

// The config closest to RGB 8/8/8 without alpha or stencil, with the
// smallest depth buffer of at least 16 bits when withDepth, for desktop
// OpenGL and the surface type asked (EGL_WINDOW_BIT, EGL_PBUFFER_BIT); among
// other formats the first EGL lists; false when EGL lists none.
bool ChooseEglConfig(EGLDisplay display, EGLint surfaceType, bool withDepth, EGLConfig *config);

// A desktop OpenGL context for the config; EGL_NO_CONTEXT on failure.
EGLContext CreateEglContext(EGLDisplay display, EGLConfig config);
