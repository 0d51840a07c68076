// The program's side of the Wayland backend: loading its module.
#include "toolkit/wayland/wayland_connect.h"
#include "toolkit/backend/failure_report.h"
#include "toolkit/module/module_loader.h"

const ToolkitBackend *ConnectWayland(const char *title)
{
    const char *error = "";
    const ToolkitModule *module = LoadToolkitModule("wayland", &error);
    if (module && module->backend)
        return module->backend;
    ReportOpenFailure(title, "cannot open the window: the Wayland support cannot be loaded", error,
                      "Reinstall the program, or run it on X11 with DISPLAY set.", LINE_ONLY);
    return nullptr;
}
