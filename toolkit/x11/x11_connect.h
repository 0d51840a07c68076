// How the Linux backend table (choose/choose_backend_linux.cpp) reaches the
// X11 backend; free of Xlib, so that a build without X11 still reads it.
#pragma once

#include "toolkit/backend/backend.h"

// The X11 backend, linked in (x11_window.cpp); it connects to the display
// when it opens the window.
const ToolkitBackend *ConnectX11(const char *title);
