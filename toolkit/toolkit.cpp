// The toolkit's front: records what the program asks for, picks the backend
// for the display at hand and forwards each operation to it.
#include "toolkit/toolkit.h"
#include "toolkit/backend.h"
#include "toolkit/display_choice.h"
#include "toolkit/failure_report.h"
#include "toolkit/sdl_module.h"

#include <cstdio>
#include <cstdlib>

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

static const ToolkitBackend *PickBackend(const char *title)
{
    const char *videoDriver = std::getenv("SDL_VIDEODRIVER");
    switch (ChooseDisplay(videoDriver, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"))) {
    case CHOICE_X11:
        return &x11Backend;
    case CHOICE_WAYLAND: {
        const char *error = "";
        if (const SdlModule *module = LoadSdlModule(&error))
            return &module->backend;
        ReportOpenFailure(title, "cannot open the window: the Wayland support cannot be loaded",
                          error, "Reinstall the program, or run it on X11 with DISPLAY set.",
                          false);
        return nullptr;
    }
    case CHOICE_NO_DISPLAY:
        ReportNoDisplay(title, "DISPLAY is not set");
        return nullptr;
    case CHOICE_UNKNOWN_DRIVER: {
        char why[256];
        std::snprintf(why, sizeof why,
                      "SDL_VIDEODRIVER=%s; the accepted values are x11 and wayland", videoDriver);
        ReportOpenFailure(title, "cannot open the window: no such display system", why,
                          "Unset SDL_VIDEODRIVER, or set it to x11 or wayland.", false);
        return nullptr;
    }
    }
    return nullptr;
}

bool OpenWindow(const char *title)
{
    if (windowOpen)
        return true;
    backend = PickBackend(title);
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
