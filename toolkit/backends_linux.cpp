// Linux: our own Xlib and GLX backend, linked in, or our native Wayland
// backend from its module, as the session's variables say.
#include "toolkit/backends.h"
#include "toolkit/display_choice.h"
#include "toolkit/failure_report.h"
#include "toolkit/toolkit_module.h"
#include "toolkit/x11/x11.h"

#include <cstdio>
#include <cstdlib>

// The title goes unused: the parameter is there to fit the signature that connectFor calls
// through.
static const ToolkitBackend *ConnectX11(const char *)
{
    return &x11Backend;
}

static const ToolkitBackend *ConnectWayland(const char *title)
{
    // Starts as an empty string rather than null, so that the report below has something printable
    // if the loader leaves it alone.
    const char *error = "";
    const ToolkitModule *module = LoadToolkitModule("wayland", &error);
    if (module && module->backend)
        return module->backend;
    ReportOpenFailure(title, "cannot open the window: the Wayland support cannot be loaded", error,
                      "Reinstall the program, or run it on X11 with DISPLAY set.", LINE_ONLY);
    return nullptr;
}

static const ToolkitBackend *RefuseNoDisplay(const char *title)
{
    ReportNoDisplay(title, "DISPLAY is not set");
    return nullptr;
}

static const ToolkitBackend *RefuseUnknownDriver(const char *title)
{
    char why[256];
    // getenv cannot give null here, since ChooseDisplay picks this case only for a non-empty
    // SDL_VIDEODRIVER. A very long value is cut to fit the buffer.
    std::snprintf(why, sizeof why, "SDL_VIDEODRIVER=%s; the accepted values are x11 and wayland",
                  std::getenv("SDL_VIDEODRIVER"));
    ReportOpenFailure(title, "cannot open the window: no such display system", why,
                      "Unset SDL_VIDEODRIVER, or set it to x11 or wayland.", LINE_ONLY);
    return nullptr;
}

// What each choice leads to, in DisplayChoice's order.
static const ToolkitBackend *(*const connectFor[])(const char *title) = {
    ConnectX11,
    ConnectWayland,
    RefuseNoDisplay,
    RefuseUnknownDriver,
};

const ToolkitBackend *PickBackend(const char *title)
{
    DisplayChoice choice = ChooseDisplay(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"),
                                         std::getenv("WAYLAND_DISPLAY"));
    // The enum value is the index: CHOICE_NO_DISPLAY is 2 and so calls RefuseNoDisplay. Reordering
    // either list alone would call the wrong function, and a new choice needs its own entry in the
    // table.
    return connectFor[choice](title);
}
