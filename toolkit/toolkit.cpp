// TEMPORARY stand-in until the front lands
// Records what the program asks for and hands it straight to the X11 backend.
#include "toolkit/backend.h"

static WindowRequest request = {nullptr, DISPLAY_DEPTH16, 0, 0, 300, 300};
static ResizeHandler resizeHandler;
static bool windowOpen;

void RequestDisplayMode(unsigned mode)
{
    request.displayMode = mode;
}

void RequestPlacement(int x, int y, int width, int height)
{
    request.x = x;
    request.y = y;
    request.width = width;
    request.height = height;
}

bool OpenWindow(const char *title)
{
    if (windowOpen)
        return true;
    request.title = title;
    windowOpen = x11Backend.openWindow(request);
    return windowOpen;
}

void SetResizeHandler(ResizeHandler handler)
{
    resizeHandler = handler;
}

void RunMainLoop(DisplayHandler handler)
{
    if (!windowOpen)
        return;
    x11Backend.runMainLoop(resizeHandler, handler);
    windowOpen = false;
    resizeHandler = nullptr;
}

bool PresentFrame(void)
{
    return windowOpen && x11Backend.presentFrame();
}
