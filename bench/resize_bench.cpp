// A burst of client-size changes sent as fast as the X server takes them:
// how many reshapes and paints the toolkit makes of it (with the probe), and
// how soon the real program shows the right picture for the final size.
// Runs on the display in DISPLAY, with or without a window manager.
//   resize_bench [CHANGES]
#include "tests/support/cube_picture.h"
#include "tests/support/program_run.h"
#include "tests/support/toolkit_probe.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{

using Clock = std::chrono::steady_clock;

// The size of change i of a burst; each differs from the one before.
void BurstSize(int i, int *width, int *height)
{
    *width = 300 + (i * 7) % 200;
    *height = 260 + (i * 13) % 240;
}

void SendBurst(Display *display, Window window, int changes)
{
    for (int i = 0; i < changes; ++i) {
        int width = 0, height = 0;
        BurstSize(i, &width, &height);
        ResizeWindow(display, window, width, height);
    }
    SyncDisplay(display);
}

// Whether the window shows the finished frame at this size, told by two
// pixels, so that the check is fast enough to time with.
bool ShowsFinalFrame(Display *display, Window window, int width, int height)
{
    PicturePoint front = ProjectToPicture(width, height, kFrontFaceCentre[0], kFrontFaceCentre[1]);
    PicturePoint above = ProjectToPicture(width, height, kAboveTheCube[0], kAboveTheCube[1]);
    return Near(WindowPixel(display, window, front.x, front.y), kRedFace) &&
           Near(WindowPixel(display, window, above.x, above.y), kBlack);
}

} // namespace

int main(int argc, char **argv)
{
    int changes = argc > 1 ? std::atoi(argv[1]) : 200;
    const char *name = std::getenv("DISPLAY");
    Display *display = OpenNamedDisplay(name ? name : "");
    if (!display) {
        std::fprintf(stderr, "resize_bench: no display\n");
        return 1;
    }
    int finalWidth = 0, finalHeight = 0;
    BurstSize(changes - 1, &finalWidth, &finalHeight);
    std::string finalReshape =
        "reshape " + std::to_string(finalWidth) + " " + std::to_string(finalHeight);

    // Handler calls, counted by the probe.
    Child probe = StartChild({TOOLKIT_PROBE}, name);
    Window window = WaitForWindow(display, kProbeTitle, 10000);
    if (!window) {
        std::fprintf(stderr, "resize_bench: no probe window\n");
        return 1;
    }
    SettleChild(probe, 300, 10000);
    size_t before = OutputLines(probe).size();
    SendBurst(display, window, changes);
    SettleChild(probe, 500, 20000);
    std::vector<std::string> lines = OutputLines(probe);
    int reshapes = 0, paints = 0, repeats = 0;
    std::string last, lastReshape;
    for (size_t i = before; i < lines.size(); ++i) {
        if (lines[i] == "paint") {
            ++paints;
        } else {
            repeats += lines[i] == lastReshape;
            lastReshape = lines[i];
            ++reshapes;
        }
        last = lines[i];
    }
    StopChild(probe);

    // Latency, with the real program.
    Child program = StartChild({ProgramUnderTest()}, name);
    window = WaitForWindow(display, "Halvenor", 10000);
    WaitForCubePicture(display, window, 10000);
    SendBurst(display, window, changes);
    Clock::time_point sent = Clock::now();
    double latencyMs = -1, appliedMs = -1;
    for (;;) {
        Geometry client = ClientGeometry(display, window);
        double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        if (appliedMs < 0 && client.width == finalWidth && client.height == finalHeight)
            appliedMs = elapsed;
        if (client.width == finalWidth && client.height == finalHeight &&
            ShowsFinalFrame(display, window, finalWidth, finalHeight)) {
            latencyMs = elapsed;
            break;
        }
        if (elapsed > 10000)
            break;
    }
    StopChild(program);
    CloseTestDisplay(display);

    std::printf("resize burst of %d changes%s\n", changes,
                std::getenv("RESIZE_BENCH_LABEL") ? std::getenv("RESIZE_BENCH_LABEL") : "");
    std::printf("  reshapes %d (repeated sizes %d), paints %d, final %s, last call %s\n", reshapes,
                repeats, paints, lastReshape == finalReshape ? "right" : "WRONG", last.c_str());
    std::printf("  final size applied %.1f ms and final picture on screen %.1f ms after the last "
                "change was sent\n",
                appliedMs, latencyMs);
    return latencyMs < 0 || lastReshape != finalReshape ? 1 : 0;
}
