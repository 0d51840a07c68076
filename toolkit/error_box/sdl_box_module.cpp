// The SDL module: the "Error" box on Linux, which SDL shows on X11 and
// Wayland alike. Loaded only when a box must be shown (error_box_linux.cpp),
// so that SDL's libraries stay out of every normal run.
#include "toolkit/module/module.h"

#include <SDL.h>

static void ShowSdlErrorBox(const char *message)
{
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", message, nullptr);
}

TOOLKIT_MODULE_EXPORT halvenorModule = {nullptr, ShowSdlErrorBox};
