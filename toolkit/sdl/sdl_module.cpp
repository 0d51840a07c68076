// What the module offers the program: its one exported symbol.
#include "toolkit/sdl_module.h"
#include "toolkit/error_box.h"
#include "toolkit/sdl/sdl_window.h"

extern "C" __attribute__((visibility("default"))) const SdlModule halvenorSdlModule = {
    {SdlOpenWindow, SdlRunMainLoop, SdlPresentFrame},
    ShowErrorBox,
};
