// What each backend does with the OpenGL context it has just made current.
#pragma once

// Sets the state the program starts from, the clear colour (0, 0, 0, 1) and
// the identity on the modelview matrix, and says whether the surface is
// double-buffered. That is read back from the context, not taken from the
// request: a display may hand out a double-buffered surface for a
// single-buffered request, and then only a swap shows a frame.
bool PrepareNewContext(void);
