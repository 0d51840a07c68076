// Loading shared objects at run time, Linux only: the toolkit's modules
// (module.h), for the code that picks a backend and for the Linux error box;
// and the optional libraries a backend opens only when it needs them
// (libdecor, libxkbcommon: each costs milliseconds to load, most runs never
// need one, and where one is not installed the window goes without what it
// gives).
#pragma once

#include "toolkit/module/module.h"

// Opens the library (a path, or a soname the system finds) now, in a scope
// of its own that keeps its symbols out of every other lookup, and keeps
// the handle in *library, so that a second call opens nothing. Null when it
// cannot be opened (not installed); *error then says why, if error is
// given. It stays loaded.
void *OpenLocalLibrary(void **library, const char *name, const char **error = nullptr);

// The address of the named symbol in an open library; null when it lacks it.
void *FindSymbol(void *library, const char *name);

// Looks one function up in an open library, typed as the declaration it
// stands for; false when the library lacks it.
template <typename Function>
bool LookUp(void *library, const char *name, Function *function)
{
    *function = reinterpret_cast<Function>(FindSymbol(library, name));
    return *function != nullptr;
}

// The module's table, loaded on first use (name "sdl" opens
// libhalvenor-sdl.so); null with *error set when it cannot be loaded.
const ToolkitModule *LoadToolkitModule(const char *name, const char **error);
