// The toolkit's front: records what the program asks for, has the backend
// for the display at hand chosen (choose/choose_backend.h) and forwards each
// operation to it.
#include "toolkit/toolkit.h"
#include "toolkit/backend/failure_report.h"
#include "toolkit/choose/choose_backend.h"

static WindowRequest request = {"", DISPLAY_DEPTH16, 0, 0, 300, 300};
static const ToolkitBackend *backend;
static bool windowOpen;
static ResizeHandler resizeHandler;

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
    // Every failure line from here on begins with it.
    KeepProgramTitle(title);
    backend = ChooseBackend(title);
    if (!backend)
        return false;
    request.title = title;
    windowOpen = backend->openWindow(request);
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
    backend->runMainLoop(resizeHandler, handler);
    windowOpen = false;
    resizeHandler = nullptr;
}

bool PresentFrame(void)
{
    return windowOpen && backend->presentFrame();
}
