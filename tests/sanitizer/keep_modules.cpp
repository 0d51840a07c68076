// Preloaded into processes under LeakSanitizer: keeps every shared library
// mapped until exit, so that a leak inside a GL driver that was unloaded is
// still reported under the driver's name, where the suppressions match it,
// instead of under an unknown module.
extern "C" int dlclose(void *)
{
    return 0;
}
