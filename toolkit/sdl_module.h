// The SDL2 backend is a module of its own (lib/halvenor/libhalvenor-sdl.so
// beside the program's bin/), loaded only for native Wayland and for the
// error box: on X11 neither SDL nor the many libraries it brings are mapped.
#pragma once

#include "toolkit/backend.h"

struct SdlModule {
    ToolkitBackend backend;
    void (*showErrorBox)(const char *message);
};

// The one symbol the module exports.
#define SDL_MODULE_SYMBOL "halvenorSdlModule"

// The module's table, loaded on first use; null with *error set when it
// cannot be loaded.
const SdlModule *LoadSdlModule(const char **error);
