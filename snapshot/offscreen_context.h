// An OpenGL context that needs no display server: Mesa's EGL surfaceless
// platform with a single-buffered RGB 8/8/8 pbuffer and a 16-bit depth
// buffer, as the window asks for.
#pragma once

enum OffscreenResult { OFFSCREEN_OK, OFFSCREEN_FAILED, OFFSCREEN_TOO_LARGE };

// Makes a fresh context current on a width x height surface. On failure it
// says why on standard error (prefixed by who) and returns what went wrong;
// OFFSCREEN_TOO_LARGE when the GL cannot draw a frame that size.
OffscreenResult OpenOffscreenContext(const char *who, int width, int height);
void CloseOffscreenContext(void);

// Copies one row of the colour buffer (row 0 at the top) as RGB bytes.
void ReadFrameRow(int width, int height, int row, unsigned char *rgb);
