// A build without the Wayland backend (HALVENOR_WAYLAND=OFF).
#include "toolkit/backend/failure_report.h"
#include "toolkit/choose/connect.h"

const bool kWaylandBuilt = false;

const ToolkitBackend *ConnectWayland(const char *title)
{
    ReportOpenFailure(title, "cannot open the window: this build has no Wayland support",
                      "it was built with HALVENOR_WAYLAND=OFF",
                      "Run it on X11 with DISPLAY set, or install a build with Wayland.",
                      LINE_ONLY);
    return nullptr;
}
