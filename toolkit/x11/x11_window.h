// What the X11 event loop needs of the window; internal to the X11 backend.
#pragma once

#include "toolkit/toolkit.h"

#include <X11/Xlib.h>

// The open window and the atoms the loop compares events against, all
// interned at opening in one round trip.
struct X11Window {
    Display *display;
    Window window;
    int width, height; // the size it was created with
    Atom wmProtocols, wmDeleteWindow;
    Atom wmState, netWmState, netWmStateHidden;
};

// The open window, or null.
const X11Window *CurrentX11Window(void);

// Destroys the context and the window and closes the display connection.
void CloseX11Window(void);

// The loop of toolkit.h's RunMainLoop (x11_loop.cpp).
void RunX11MainLoop(ResizeHandler resize, DisplayHandler display);
