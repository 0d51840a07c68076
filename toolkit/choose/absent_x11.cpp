// A build without the X11 backend (HALVENOR_X11=OFF).
#include "toolkit/backend/failure_report.h"
#include "toolkit/choose/connect.h"

const ToolkitBackend *ConnectX11(const char *title)
{
    ReportOpenFailure(title, "cannot open the window: this build has no X11 support",
                      "it was built with HALVENOR_X11=OFF",
                      "Run it on Wayland with WAYLAND_DISPLAY set, or install a build with X11.",
                      LINE_ONLY);
    return nullptr;
}
