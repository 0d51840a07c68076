// Windows: our own Win32 and WGL backend, linked in. Every session has a
// desktop to show it on.
#include "toolkit/backends.h"
#include "toolkit/win32/win32.h"

const ToolkitBackend *PickBackend(const char *)
{
    return &win32Backend;
}
