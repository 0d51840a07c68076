// The program's side of the Wayland backend: loading its module and
// handing it the backend services.
#include "toolkit/wayland/wayland_connect.h"
#include "toolkit/backend/backend_services.h"
#include "toolkit/backend/failure_report.h"
#include "toolkit/module/module_loader.h"

const ToolkitBackend *ConnectWayland(const char *title)
{
    const char *error = "";
    const ToolkitModule *module = LoadToolkitModule("wayland", &error);
    // The module's table is halvenorModule, at the end of
    // wayland_window.cpp; the module calls the program's services through
    // the table it is given here, never by name.
    if (module && module->backend)
        return module->backend(backendServices);
    ReportOpenFailure(title, "cannot open the window: the Wayland support cannot be loaded", error,
                      "Reinstall the program, or run it on X11 with DISPLAY set.", LINE_ONLY);
    return nullptr;
}
