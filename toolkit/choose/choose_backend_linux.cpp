// Linux: our own Xlib and GLX backend, linked in, or our native Wayland
// backend from its module, as the session's variables say.
#include "toolkit/backend/failure_report.h"
#include "toolkit/choose/choose_backend.h"
#include "toolkit/choose/display_choice.h"
#include "toolkit/module/module_loader.h"
#include "toolkit/x11/x11.h"

#include <cstdio>
#include <cstdlib>

static const ToolkitBackend *ConnectWayland(const char *title)
{
    const char *error = "";
    const ToolkitModule *module = LoadToolkitModule("wayland", &error);
    if (module && module->backend)
        return module->backend;
    ReportOpenFailure(title, "cannot open the window: the Wayland support cannot be loaded", error,
                      "Reinstall the program, or run it on X11 with DISPLAY set.", LINE_ONLY);
    return nullptr;
}

static const ToolkitBackend *RefuseUnknownSystem(const char *title)
{
    char why[256];
    std::snprintf(why, sizeof why, "%s=%s; the accepted values are x11 and wayland",
                  kDisplayOverride, std::getenv(kDisplayOverride));
    char advice[128];
    std::snprintf(advice, sizeof advice, "Unset %s, or set it to x11 or wayland.",
                  kDisplayOverride);
    ReportOpenFailure(title, "cannot open the window: no such display system", why, advice,
                      LINE_ONLY);
    return nullptr;
}

const ToolkitBackend *ChooseBackend(const char *title)
{
    switch (ChooseDisplay(std::getenv(kDisplayOverride), std::getenv("DISPLAY"),
                          std::getenv("WAYLAND_DISPLAY"))) {
    case CHOICE_X11:
        return &x11Backend;
    case CHOICE_WAYLAND:
        return ConnectWayland(title);
    case CHOICE_NO_DISPLAY:
        ReportNoDisplay(title, "DISPLAY is not set");
        return nullptr;
    case CHOICE_UNKNOWN_SYSTEM:
        return RefuseUnknownSystem(title);
    }
    return nullptr;
}
