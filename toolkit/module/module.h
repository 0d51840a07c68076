// The toolkit's modules: backends and services built as shared objects of
// their own, lib/halvenor/libhalvenor-NAME.so beside the program's bin/,
// loaded only when needed so that their libraries never enter the other
// paths. A module's code includes this header for its export; the code that
// loads one (wayland/wayland_connect.cpp, error_box/error_box_linux.cpp)
// includes module_loader.h as well.
#pragma once

#include "toolkit/backend/backend.h"

struct BackendServices;

// What a module offers; either part may be null.
struct ToolkitModule {
    // The backend, which calls the program's backend services (the table
    // of backend/backend_services.h) for as long as the process lives.
    const ToolkitBackend *(*backend)(const BackendServices &services);
    void (*showErrorBox)(const char *message);
};

// The one symbol each module exports, a ToolkitModule.
#define TOOLKIT_MODULE_SYMBOL "halvenorModule"
#define TOOLKIT_MODULE_EXPORT extern "C" __attribute__((visibility("default"))) const ToolkitModule
