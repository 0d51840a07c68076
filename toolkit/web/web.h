// The web backend (WebGL in a page): its table, and what its loop and its
// window share. Internal to the toolkit.
//
// The window is a frame in the page (div#halvenor-window) with a title bar
// that moves it, a close box, the canvas that is its client area, grips on
// its right and bottom edges and in its corner; the page's side is
// toolkit/web/library_web.js (page.h).
#pragma once

#include "toolkit/backend/backend.h"

// Whether a window is open.
bool WebWindowOpen(void);

// The canvas's drawing buffer in pixels, which the backend keeps at the
// client size times devicePixelRatio.
void WebBufferSize(int *width, int *height);

// Releases the context and takes the frame off the page; stops watching
// the page first (web_loop.cpp), so nothing more arrives.
void CloseWebWindow(void);

// Stops listening to the page's events (web_loop.cpp).
void ForgetPageEvents(void);

// The loop of toolkit.h's RunMainLoop (web_loop.cpp).
void RunWebMainLoop(ResizeHandler resize, DisplayHandler display);

// Opens the window, runs the loop, presents frames: for choose/choose_backend_web.cpp.
extern const ToolkitBackend webBackend;
