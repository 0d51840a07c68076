// How the Linux backend table (choose/choose_backend_linux.cpp) reaches the
// Wayland backend, which is a module of its own: this part is the
// program's.
#pragma once

#include "toolkit/backend/backend.h"

// The Wayland backend, from its module (wayland_connect.cpp); null once it
// has said why the module cannot be loaded.
const ToolkitBackend *ConnectWayland(const char *title);
