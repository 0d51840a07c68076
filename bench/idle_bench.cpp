// CPU time and context switches of halvenor while nothing happens: first with
// its window shown, then minimised. Runs on the display in DISPLAY.
//   idle_bench [SECONDS]
#include "tests/support/program_run.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace
{

// Starts the program under test, waits for its cube picture, and measures it twice, first shown
// and then minimised. ProcessUsage adds up the counters that /proc keeps for the process's
// threads. Over subtracts two such totals taken around a sleep, so what the program used before
// the first sample does not count.
struct Usage {
    long ticks = 0;    // user + system clock ticks, all threads
    long switches = 0; // voluntary + involuntary, all threads
};

Usage ProcessUsage(int pid)
{
    Usage usage;
    std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    while (dirent *entry = dir ? readdir(dir) : nullptr) {
        if (entry->d_name[0] == '.')
            continue;
        std::string task = tasks + "/" + entry->d_name;
        std::ifstream stat(task + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        // The name in stat stands in parentheses and may itself hold spaces or a ')', so splitting
        // starts after the last ')'. Skipping two characters lands on field 3, the state, hence
        // the loop's start at 3; fields 14 and 15 are the user and system ticks.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i == 14 || i == 15)
                usage.ticks += std::atol(field.c_str());
        std::ifstream status(task + "/status");
        // The voluntary and the nonvoluntary line both contain the searched text, so one test adds
        // up both.
        for (std::string line; std::getline(status, line);)
            if (line.find("ctxt_switches:") != std::string::npos)
                usage.switches += std::atol(line.c_str() + line.find(':') + 1);
    }
    if (dir)
        closedir(dir);
    return usage;
}

Usage Over(int pid, int seconds)
{
    Usage before = ProcessUsage(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    Usage after = ProcessUsage(pid);
    return {after.ticks - before.ticks, after.switches - before.switches};
}

} // namespace

int main(int argc, char **argv)
{
    int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const char *name = std::getenv("DISPLAY");
    Display *display = OpenNamedDisplay(name ? name : "");
    if (!display) {
        std::fprintf(stderr, "idle_bench: no display\n");
        return 1;
    }
    Child program = StartChild({ProgramUnderTest()}, name);
    Window window = WaitForWindow(display, "Halvenor", 10000);
    if (!window) {
        std::fprintf(stderr, "idle_bench: no window\n%s", program.errText.c_str());
        return 1;
    }
    WaitForCubePicture(display, window, 10000);
    // Work left over from the first frames would otherwise be counted as idle use.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Usage shown = Over(program.pid, seconds);

    MinimiseWindow(display, window);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Usage minimised = Over(program.pid, seconds);

    std::printf("idle over %d s\n", seconds);
    std::printf("  %-10s %8s %18s\n", "window", "CPU ticks", "context switches");
    std::printf("  %-10s %8ld %18ld\n", "shown", shown.ticks, shown.switches);
    std::printf("  %-10s %8ld %18ld\n", "minimised", minimised.ticks, minimised.switches);
    StopChild(program);
    CloseTestDisplay(display);
    return 0;
}
