// The one place that picks the backend, per platform, for the front
// (toolkit.cpp) alone: choose_backend_linux.cpp, choose_backend_windows.cpp
// or choose_backend_web.cpp, whichever CMake builds.
#pragma once

#include "toolkit/backend/backend.h"

// The backend for the display at hand, connected; null once it has reported
// (ReportOpenFailure) why none will do.
const ToolkitBackend *ChooseBackend(const char *title);
