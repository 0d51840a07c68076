// What each backend does with the OpenGL context it has just made current.
#pragma once

// Sets the state the program starts from: the clear colour (0, 0, 0, 1) and
// the identity on the modelview matrix; and notes whether the surface is
// double-buffered, for PresentContextFrame.
void SetInitialContextState(void);

// Makes the frame drawn so far visible: swapBuffers (the display system's
// swap for the current window) on a double-buffered surface, otherwise
// glFinish, so that the drawing is done before the caller goes on.
void PresentContextFrame(void (*swapBuffers)(void));

// The fallback rule for the surface's buffering: the bufferings to try for
// the mode (DISPLAY_* bits), in order, into order (true for double): the
// single-buffered surface asked for unless the mode asks for double
// buffering or single buffering is known to crash (singleCrashes), and then
// a double-buffered one, where no single-buffered surface exists. Returns
// how many (1 or 2).
int BufferingsToTry(unsigned mode, bool singleCrashes, bool order[2]);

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
