// Backends and services that are modules of their own, lib/halvenor/
// libhalvenor-NAME.so beside the program's bin/, loaded only when needed so
// that their libraries never enter the other paths.
#pragma once

#include "toolkit/backend.h"

// What a module offers; either part may be null.
struct ToolkitModule {
    const ToolkitBackend *backend;
    void (*showErrorBox)(const char *message);
};

// The one symbol each module exports, a ToolkitModule.
#define TOOLKIT_MODULE_SYMBOL "halvenorModule"
#define TOOLKIT_MODULE_EXPORT extern "C" __attribute__((visibility("default"))) const ToolkitModule

// The module's table, loaded on first use (name "sdl" opens
// libhalvenor-sdl.so); null with *error set when it cannot be loaded.
const ToolkitModule *LoadToolkitModule(const char *name, const char **error);
