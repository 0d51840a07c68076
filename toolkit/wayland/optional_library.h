// Libraries the Wayland backend loads only when it needs them (libdecor,
// libxkbcommon): each costs milliseconds to load, most runs never need one,
// and where one is not installed the window goes without what it gives.
#pragma once

#include <dlfcn.h>

// Opens the library once; null when it is not installed. It stays loaded.
inline void *OpenOptionalLibrary(void **library, const char *soname)
{
    if (!*library)
        *library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    return *library;
}

// Looks one function up in it, typed as the declaration it stands for;
// false when the library lacks it.
template <typename Function>
bool LookUp(void *library, const char *name, Function *function)
{
    *function = reinterpret_cast<Function>(dlsym(library, name));
    return *function != nullptr;
}
