// The web: our own backend on WebGL in the page, the only one there.
#include "toolkit/choose/choose_backend.h"
#include "toolkit/web/web.h"

const ToolkitBackend *ChooseBackend(const char *)
{
    return &webBackend;
}
