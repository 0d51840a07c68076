// An OpenGL context with a single-buffered RGB 8/8/8, 16-bit depth surface
// of a given size that needs no display server (Mesa's EGL surfaceless
// platform), and reading its pixels back.
#pragma once

#include "tests/support/image.h"

// Makes a fresh context current on a new width x height surface; false with
// a message on standard error when EGL cannot give one.
bool OpenOffscreenContext(int width, int height);
void CloseOffscreenContext();

// The colour buffer, top row first.
Image ReadFrame(int width, int height);
