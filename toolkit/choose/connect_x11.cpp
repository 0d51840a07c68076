// Our own Xlib and GLX backend, linked in.
#include "toolkit/choose/connect.h"
#include "toolkit/x11/x11.h"

const ToolkitBackend *ConnectX11(const char *)
{
    return &x11Backend;
}
