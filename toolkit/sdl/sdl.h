// The SDL2 backend, for native Wayland, and the "Error" box on Linux: a
// module of its own (toolkit_module.h). Internal to the module.
#pragma once

#include "toolkit/backend.h"

bool SdlOpenWindow(const WindowRequest &request);
bool SdlWindowIsOpen(void);
// The client area's size in pixels.
void SdlGetClientSize(int *width, int *height);
// Destroys the context and the window and shuts SDL down.
void SdlCloseWindow(void);
bool SdlPresentFrame(void);
void SdlRunMainLoop(ResizeHandler resize, DisplayHandler display);
