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

// The largest client size in pixels that the current context can draw: its
// largest viewport, within the largest drawable of the display system
// (platformWidth x platformHeight). Beyond the viewport the picture cannot
// be drawn right, and beyond the display system's drawable the rasteriser's
// present fails.
struct DrawableLimit {
    int width, height;
};
DrawableLimit ReadDrawableLimit(int platformWidth, int platformHeight);
