// What each backend does with the OpenGL context it has just made current.
#pragma once

// Sets the state the program starts from: the clear colour (0, 0, 0, 1) and
// the identity on the modelview matrix.
void SetInitialContextState(void);

// Whether the current context's surface is double-buffered, so that only a
// swap shows a frame. Read back from the context, not taken from the
// request: a display may hand out a double-buffered surface for a
// single-buffered request.
bool ContextIsDoubleBuffered(void);
