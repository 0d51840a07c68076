// The "Error" box on Linux: SDL shows it on X11 and Wayland alike, and the
// SDL module that holds it is loaded only when a box must be shown.
#include "toolkit/error_box/error_box.h"
#include "toolkit/module/module_loader.h"

void ShowErrorBox(const char *message)
{
    const char *error = nullptr;
    const ToolkitModule *module = LoadToolkitModule("sdl", &error);
    if (module && module->showErrorBox)
        module->showErrorBox(message);
}
