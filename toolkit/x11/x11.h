// The X11 backend (Xlib and GLX): its table, and what its loop needs of its
// window. Internal to the toolkit.
#pragma once

#include "toolkit/backend/backend.h"

#include <X11/Xlib.h>

// Every atom the window needs, interned at opening in one round trip.
enum X11AtomName {
    kWmProtocols,
    kWmDeleteWindow,
    kWmState,
    kNetWmState,
    kNetWmStateHidden,
    kNetWmName,
    kUtf8String,
    kNetWmPid,
    kAtomCount
};

struct X11Window {
    Display *display;
    Window window;
    // The size GL took of the window when the context was bound, as far as
    // the loop's events tell: the size it was created with, until a
    // ConfigureNotify from before the binding or the fit corrects it.
    int width, height;
    Atom atoms[kAtomCount];
};

// The open window, or null.
const X11Window *CurrentX11Window(void);

// Destroys the context and the window and closes the display connection.
void CloseX11Window(void);
// Another client destroyed the window: releases the rest without a request
// about it, says so and ends the process with status 1.
[[noreturn]] void EndWithDestroyedX11Window(void);

// Says the refused requests noted since the last call, each in a line of its
// own. The loop calls it once it has handled every event read so far (none
// said the window was destroyed); a destroyed window forgets them.
void SayRefusedRequests(void);

// Until the first frame GL may keep the size the window had when the
// context was bound (x11_window.cpp says why). The loop reports every
// ConfigureNotify, and before a paint at a size calls the fit, which makes
// GL take that size if it has not yet; it costs nothing once a frame is
// presented or when the size never changed.
void NoteX11Configure(const XConfigureEvent &event);
void FitX11ContextToWindow(void);

// The loop of toolkit.h's RunMainLoop (x11_loop.cpp).
void RunX11MainLoop(ResizeHandler resize, DisplayHandler display);
