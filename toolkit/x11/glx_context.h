// The X11 backend's OpenGL context, through GLX: the visual for the
// request, the one context, binding it to the window and swapping. Apart
// from the window (x11_window.cpp), as EGL is from the Wayland window.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Whether the X server has the GLX extension.
bool HasGlx(Display *display);

// RGB 8/8/8 with the depth buffer the mode asks for (DISPLAY_* bits), by
// the fallback rule of context_start.h: single-buffered unless the mode
// asks for double buffering or the driver mishandles single buffering
// (Mesa's softpipe), and double-buffered where no single-buffered visual
// exists. Null when none will do; XFree it after use.
XVisualInfo *ChooseGlxVisual(Display *display, unsigned mode);

// Creates the context for the visual, direct where the driver can make one;
// false, with errno as the driver left it, when it cannot.
bool CreateGlxContext(Display *display, XVisualInfo *visual);
// Binds the context to the window; false when it cannot.
bool BindGlxContext(Display *display, Window window);
// Whether a context exists.
bool HaveGlxContext(void);
// Shows the back buffer of a double-buffered window.
void SwapGlxBuffers(Display *display, Window window);
// Unbinds and destroys the context, if any.
void DestroyGlxContext(Display *display);
