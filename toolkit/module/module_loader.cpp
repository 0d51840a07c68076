// Finding and loading the toolkit's modules, and the libraries that
// backends load only when they need them.
#include "toolkit/module/module_loader.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

// Modules sit at ../lib/halvenor/ from the executable, in the installed
// tree and in the build tree alike. They are found from the executable's own
// location, never from the environment, so nobody can slip in other code.
static bool ModulePath(const char *name, char *path, size_t size)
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
    int written =
        std::snprintf(path, size, "%s/../lib/halvenor/libhalvenor-%s.so", executable, name);
    return written > 0 && static_cast<size_t>(written) < size;
}

void *OpenLocalLibrary(void **library, const char *name, const char **error)
{
    if (!*library)
        *library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!*library && error)
        *error = dlerror();
    return *library;
}

void *FindSymbol(void *library, const char *name)
{
    return dlsym(library, name);
}

const ToolkitModule *LoadToolkitModule(const char *name, const char **error)
{
    char path[4200];
    if (!ModulePath(name, path, sizeof path)) {
        *error = "cannot tell where the program is installed";
        return nullptr;
    }
    // (Loading a module twice hands back the same handle.)
    void *handle = nullptr;
    if (!OpenLocalLibrary(&handle, path, error))
        return nullptr;
    auto module = static_cast<const ToolkitModule *>(FindSymbol(handle, TOOLKIT_MODULE_SYMBOL));
    if (!module)
        *error = "the module has no table";
    return module;
}
