// A build without the X11 backend (HALVENOR_X11=OFF).
#include "toolkit/choose/connect.h"

const ToolkitBackend *ConnectX11(const char *title)
{
    return RefuseLeftOutSystem(title, "X11", "HALVENOR_X11",
                               "Run it on Wayland with WAYLAND_DISPLAY set, or install a build "
                               "with X11.");
}
