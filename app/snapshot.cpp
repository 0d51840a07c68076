// halvenor-snapshot: the frame the window shows, rendered offscreen by the
// same scene code and saved as a PNG file.
#include "render/scene.h"
#include "snapshot/arguments.h"
#include "snapshot/offscreen_context.h"
#include "snapshot/png_output.h"

#include <cstdio>

static const char *const who = "halvenor-snapshot";

static void PrintUsage(void)
{
    std::printf("usage: %s OUTPUT.png [WIDTHxHEIGHT]\n"
                "Renders the cube as the %s window shows it at that client size (250x250\n"
                "if none is given) and writes it to OUTPUT.png. Needs no display.\n",
                who, "Halvenor");
}

int main(int argc, char **argv)
{
    const char *outputPath = nullptr;
    int width = 0, height = 0;
    switch (ReadArguments(who, argc, argv, &outputPath, &width, &height)) {
    case ARGUMENTS_HELP:
        PrintUsage();
        return 0;
    case ARGUMENTS_BAD:
        return 2;
    case ARGUMENTS_OK:
        break;
    }

    if (!BeginPngOutput(who, outputPath))
        return 2;
    OffscreenResult opened = OpenOffscreenContext(who, width, height);
    if (opened != OFFSCREEN_OK) {
        AbandonPngOutput();
        return opened == OFFSCREEN_TOO_LARGE ? 2 : 1;
    }

    // The window's start-up order: render state, one reshape, one frame.
    SetupRenderState();
    ReshapeView(width, height);
    DrawScene();

    bool written = FinishPngOutput(who, width, height);
    CloseOffscreenContext();
    return written ? 0 : 1;
}
