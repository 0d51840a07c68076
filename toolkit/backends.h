// The one place that picks the backend, per platform: backends_linux.cpp or
// backends_windows.cpp, whichever CMake builds.
#pragma once

#include "toolkit/backend.h"

// The backend for the display at hand, connected; null once it has reported
// (ReportOpenFailure) why none will do.
const ToolkitBackend *PickBackend(const char *title);
