// Halvenor: a lit red, green and blue cube in a window.
#include "render/scene.h"
#include "toolkit/toolkit.h"

int main(int, char **)
{
    RequestDisplayMode(DISPLAY_DEPTH16);
    RequestPlacement(100, 100, 250, 250);
    // The toolkit has already said what went wrong.
    if (!OpenWindow("Halvenor"))
        return 1;

    SetupRenderState();
    SetResizeHandler(ReshapeView);
    RunMainLoop(DrawScene);
    return 0;
}
