// The Win32 backend's OpenGL context, through WGL: the window's pixel format
// and the palette it may need, the one context, and binding it. Apart from
// the window (win32_window.cpp), as EGL is from the Wayland window.
#pragma once

#include <windows.h>

// Gives the window's device context the pixel format for the request
// (DISPLAY_* bits): RGBA with 24 colour bits and no alpha, the depth buffer
// the mode asks for, single-buffered unless the mode asks for double
// buffering or no single-buffered format exists (the fallback rule of
// context_start.h); and, on a display of 256
// colours or fewer, the palette it needs. Null when it is done, otherwise
// why it cannot be.
const char *SetUpWglSurface(HDC dc, unsigned mode);

// Creates the context for the device context and makes it current; null
// when done, otherwise why not.
const char *StartWglContext(HDC dc);

// Maps the palette, if the format needed one, into the system's; whether
// any colour changed (false without a palette).
bool RealizeWglPalette(HDC dc);
// Whether the format needed a palette.
bool HaveWglPalette(void);

// Unbinds and deletes the context, if any.
void DestroyWglContext(void);
// Deletes the palette, if any, once the window that selected it is gone.
void ReleaseWglPalette(void);
