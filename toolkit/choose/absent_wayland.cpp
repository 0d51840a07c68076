// A build without the Wayland backend (HALVENOR_WAYLAND=OFF).
#include "toolkit/choose/connect.h"

const bool kWaylandBuilt = false;

const ToolkitBackend *ConnectWayland(const char *title)
{
    return RefuseLeftOutSystem(title, "Wayland", "HALVENOR_WAYLAND",
                               "Run it on X11 with DISPLAY set, or install a build with Wayland.");
}
