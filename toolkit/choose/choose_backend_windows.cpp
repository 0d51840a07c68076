// Windows: our own Win32 and WGL backend, linked in. Every session has a
// desktop to show it on.
#include "toolkit/choose/choose_backend.h"
#include "toolkit/win32/win32.h"

const ToolkitBackend *ChooseBackend(const char *)
{
    return &win32Backend;
}
