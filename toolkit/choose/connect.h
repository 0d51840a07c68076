// How choose_backend_linux.cpp reaches each Linux backend. CMake builds each
// backend's connect file, or, for a display system the build leaves out
// (HALVENOR_X11, HALVENOR_WAYLAND), its absent_ file, which says so.
#pragma once

#include "toolkit/backend/backend.h"

// The backend, connected; null once it has reported why it cannot be had.
const ToolkitBackend *ConnectX11(const char *title);
const ToolkitBackend *ConnectWayland(const char *title);

// For the absent_ files: reports that this build left the display system
// out (option names the build option), and gives the advice.
const ToolkitBackend *RefuseLeftOutSystem(const char *title, const char *system, const char *option,
                                          const char *advice);

// Whether this build has the Wayland backend: without it a Wayland desktop's
// WAYLAND_DISPLAY does not put Wayland first.
extern const bool kWaylandBuilt;
