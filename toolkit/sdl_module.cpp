// Finding and loading the SDL module.
#include "toolkit/sdl_module.h"
#include "toolkit/error_box.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

static const SdlModule *module;

// The module sits at ../lib/halvenor/ from the executable, in the installed
// tree and in the build tree alike. It is found from the executable's own
// location, never from the environment, so nobody can slip in other code.
static bool ModulePath(char *path, size_t size)
{
    char executable[4096];
    ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
    if (length <= 0)
        return false;
    executable[length] = '\0';
    char *slash = std::strrchr(executable, '/');
    if (!slash)
        return false;
    *slash = '\0';
    int written = std::snprintf(path, size, "%s/../lib/halvenor/libhalvenor-sdl.so", executable);
    return written > 0 && static_cast<size_t>(written) < size;
}

const SdlModule *LoadSdlModule(const char **error)
{
    if (module)
        return module;
    char path[4200];
    if (!ModulePath(path, sizeof path)) {
        *error = "cannot tell where the program is installed";
        return nullptr;
    }
    // Local scope: SDL's libraries stay out of every other symbol lookup.
    void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *error = dlerror();
        return nullptr;
    }
    module = static_cast<const SdlModule *>(dlsym(handle, SDL_MODULE_SYMBOL));
    if (!module)
        *error = "libhalvenor-sdl.so has no backend table";
    return module;
}

void ShowErrorBox(const char *message)
{
    const char *error = nullptr;
    if (const SdlModule *loaded = LoadSdlModule(&error))
        loaded->showErrorBox(message);
}
