// The web: our own backend on WebGL in the page, the only one there.
#include "toolkit/backends.h"
#include "toolkit/web/web.h"

const ToolkitBackend *PickBackend(const char *)
{
    return &webBackend;
}
