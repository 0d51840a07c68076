// What a display system's backend implements behind toolkit.h: the table
// the front (toolkit.cpp) forwards each operation to, once choose/ has
// picked the backend for the display at hand. The rest of backend/ is what
// a backend may use (README.md there).
#pragma once

#include "toolkit/toolkit.h"

// Everything OpenWindow has been asked for.
struct WindowRequest {
    const char *title;
    unsigned displayMode; // DISPLAY_* bits
    int x, y;             // the outer corner of the frame
    int width, height;    // the client area
};

struct ToolkitBackend {
    // Opens the shown window with its OpenGL context current, the clear
    // colour (0, 0, 0, 1) and the identity on the modelview matrix. On
    // failure it has reported why (ReportOpenFailure) and returns false.
    bool (*openWindow)(const WindowRequest &request);
    // The main loop of toolkit.h, with both handlers given, on the event
    // policy of window_events.h; returns once a close request has destroyed
    // the window and the context.
    void (*runMainLoop)(ResizeHandler resize, DisplayHandler display);
    // toolkit.h's PresentFrame.
    bool (*presentFrame)(void);
};
