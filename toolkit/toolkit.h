// A small window toolkit: one window with an OpenGL context, and an event
// loop that calls two handlers. It knows nothing of what is drawn.
//
// Order of use: RequestDisplayMode and RequestPlacement record how the
// window is to be made; OpenWindow makes it; SetResizeHandler installs the
// resize handler; RunMainLoop runs the program's life. The display handler
// calls PresentFrame as its last step.
//
// Everything runs on the calling thread, one handler at a time.
#pragma once

// Display-mode bits for RequestDisplayMode. Without DISPLAY_DOUBLE the
// surface is single-buffered; colour-index surfaces are not offered, so
// DISPLAY_INDEX is accepted and RGB is used.
constexpr unsigned DISPLAY_INDEX = 1;
constexpr unsigned DISPLAY_DOUBLE = 2;
constexpr unsigned DISPLAY_DEPTH16 = 256;

// Called with the client area's size in pixels (0 x 0 while minimised).
typedef void (*ResizeHandler)(int width, int height);
// Called whenever the window must be painted.
typedef void (*DisplayHandler)(void);

// Records the surface format for the next OpenWindow: RGB 8/8/8 without
// alpha, stencil or accumulation, plus the buffers that the bits ask for.
void RequestDisplayMode(unsigned mode);

// Records where the next window goes: (x, y) is the outer corner of its
// frame, width x height its client area in pixels.
void RequestPlacement(int x, int y, int width, int height);

// Opens a shown, resizable window with the given title and makes its OpenGL
// context current, with the clear colour (0, 0, 0, 1) and the identity on the
// modelview matrix. Takes the closest surface to the request; when no
// single-buffered one exists, or the driver is known to mishandle one (Mesa's
// softpipe), it falls back to a double-buffered one. Only a real display
// (X11, Wayland, Windows' own or a browser's page) will do. On failure it
// says what went wrong on standard error, and in an "Error" message box when
// a display is there to show it, and returns false.
bool OpenWindow(const char *title);

// Installs the resize handler. It is not called now.
void SetResizeHandler(ResizeHandler handler);

// Installs the display handler, calls the resize handler once with the
// client size, then blocks waiting for events:
// - a new client size calls the resize handler and asks for a repaint;
// - an uncovered window asks for a repaint;
// - minimising calls the resize handler with (0, 0) and nothing is painted
//   until the window is restored, which reshapes and repaints it; except on
//   Wayland, whose xdg-shell never tells a window that it is minimised: it
//   keeps its size there, and no (0, 0) comes;
// - Escape, with any modifiers, destroys the window and ends the process
//   with status 0 at once;
// - other keys and the mouse do nothing;
// - a close request (or SIGINT / SIGTERM) destroys the window and the
//   context, forgets both handlers and returns.
// Every queued event is handled before a pending repaint: the loop settles
// whenever nothing more waits, with one reshape per distinct size and at
// most one paint per settle. A burst that arrives at once is one settle; a
// border dragged settles each time the stream pauses (15 times in a drag of
// 200 sizes under openbox), never once per event.
void RunMainLoop(DisplayHandler handler);

// Makes the frame drawn so far visible in the window: swaps buffers on a
// double-buffered surface, otherwise waits for the drawing to finish. In the
// browser it waits for nothing: the page shows the frame once control
// returns to the browser. Returns false when there is no window.
bool PresentFrame(void);
