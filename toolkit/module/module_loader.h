// Loading the toolkit's modules (module.h), for the code that picks a
// backend and for the Linux error box. Linux only.
#pragma once

#include "toolkit/module/module.h"

// The module's table, loaded on first use (name "sdl" opens
// libhalvenor-sdl.so); null with *error set when it cannot be loaded.
const ToolkitModule *LoadToolkitModule(const char *name, const char **error);
