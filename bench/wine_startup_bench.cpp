// Start-up to first frame of halvenor.exe against the raw Win32 and WGL
// reference under Wine, interleaved rounds in a warm prefix whose wineserver
// keeps running, then the program's processor time while idle. The frame
// counts from exec until the window shows the cube's front face, as seen
// from outside: the same watch for both programs.
//   wine_startup_bench ROUNDS IDLE_SECONDS BUILD_DIR...
// Needs HALVENOR_WINE_DIR (a wine_prefix.sh start directory).
#include "tests/support/cube_picture.h"
#include "tests/support/wine_session.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{

long long NowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

Window FindTitled(Display *display, Window parent, const std::string &title)
{
    Window root, parentOut, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
        found = WindowTitle(display, children[i]) == title
                    ? children[i]
                    : FindTitled(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

// Milliseconds from exec to the first frame on screen; negative on failure.
double Measure(WineSession &session, const std::string &exe, const std::string &title)
{
    PicturePoint front = ProjectToPicture(250, 250, kFrontFaceCentre[0], kFrontFaceCentre[1]);
    long long start = NowUs();
    Child program = StartWineChild(session, exe);
    double ms = -1;
    Window window = 0;
    while (NowUs() - start < 30000000) {
        if (!window)
            window = FindTitled(session.x, DefaultRootWindow(session.x), title);
        if (window && Near(WindowPixel(session.x, window, front.x, front.y), kRedFace)) {
            ms = (NowUs() - start) / 1000.0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    StopChild(program);
    // The next round starts once this window has gone.
    while (window && FindTitled(session.x, DefaultRootWindow(session.x), title))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ms;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Processor seconds the program's process uses over this many seconds once
// its first frame is up.
double IdleCpu(WineSession &session, const std::string &exe, int seconds)
{
    Child program = StartWineChild(session, exe);
    Window window = WaitForWindow(session.x, "Halvenor", 30000);
    double used = -1;
    if (window) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        double before = ProcessCpuSeconds(program.pid);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        used = ProcessCpuSeconds(program.pid) - before;
    }
    StopChild(program);
    return used;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: wine_startup_bench ROUNDS IDLE_SECONDS BUILD_DIR...\n");
        return 2;
    }
    int rounds = std::atoi(argv[1]);
    int idleSeconds = std::atoi(argv[2]);
    for (int b = 3; b < argc; ++b) {
        std::string dir = argv[b];
        const std::string programs[2] = {dir + "/app/halvenor.exe",
                                         dir + "/bench/reference_wgl.exe"};
        const std::string titles[2] = {"Halvenor", "Halvenor reference"};
        WineSession session;
        StartWineSession(session, "base");
        if (!session.x) {
            std::fprintf(stderr, "wine_startup_bench: no Wine session\n");
            return 1;
        }
        // Warm: the prefix's services are up and both programs' files are
        // in the page cache before anything counts.
        for (int which = 0; which < 2; ++which)
            if (Measure(session, programs[which], titles[which]) < 0) {
                std::fprintf(stderr, "wine_startup_bench: %s showed no frame\n",
                             programs[which].c_str());
                StopWineSession(session);
                return 1;
            }
        std::vector<double> times[2], ratios;
        for (int round = 0; round < rounds; ++round) {
            double ms[2];
            for (int k = 0; k < 2; ++k) {
                int which = (round % 2 == 0) ? k : 1 - k;
                ms[which] = Measure(session, programs[which], titles[which]);
                if (ms[which] < 0) {
                    std::fprintf(stderr, "wine_startup_bench: %s showed no frame\n",
                                 programs[which].c_str());
                    StopWineSession(session);
                    return 1;
                }
                times[which].push_back(ms[which]);
            }
            ratios.push_back(ms[0] / ms[1]);
        }
        std::printf("start-up to first frame under Wine, %s, %d interleaved rounds (ms)\n",
                    dir.substr(dir.find_last_of('/') + 1).c_str(), rounds);
        std::printf("  %-10s %8s %8s %8s\n", "program", "median", "min", "max");
        const char *names[2] = {"halvenor", "reference"};
        for (int which = 0; which < 2; ++which)
            std::printf("  %-10s %8.1f %8.1f %8.1f\n", names[which], Median(times[which]),
                        *std::min_element(times[which].begin(), times[which].end()),
                        *std::max_element(times[which].begin(), times[which].end()));
        std::printf("  median per-round ratio: %.3f x (goal: at most 1.02 x)\n", Median(ratios));
        double idle = IdleCpu(session, programs[0], idleSeconds);
        std::printf("  idle: halvenor.exe's process used %.2f s of processor time in %d s\n", idle,
                    idleSeconds);
        StopWineSession(session);
        if (b + 1 < argc)
            std::printf("\n");
    }
    return 0;
}
