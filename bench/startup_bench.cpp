// Start-up to first picture, and peak memory, of halvenor against the
// Xlib/GLX reference: interleaved rounds on the display in DISPLAY.
//   startup_bench [ROUNDS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

// Times whole process starts: Measure runs one program with the first-frame probe preloaded and
// reads the probe's report into a Run. The report and Now use the same monotonic clock, so times
// from the two processes can be subtracted. main stops at the first failed run, which keeps both
// programs' lists equally long and lets entries with the same index be compared as one round.
// Medians, per-round ratios and the stage table are then worked out from these lists.
struct Run {
    double totalMs = 0;
    long peakKiB = 0;
    std::map<std::string, double> stageMs; // time from exec to each stage's end
};

long long Now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

bool Measure(const char *program, Run *run)
{
    std::string report = "/tmp/halvenor-startup." + std::to_string(getpid());
    std::remove(report.c_str());
    long long start = Now();
    pid_t pid = fork();
    if (pid == 0) {
        // Set after the fork, so the probe is loaded into the measured program and not into the
        // bench.
        setenv("LD_PRELOAD", FIRST_FRAME_PROBE, 1);
        setenv("HALVENOR_BENCH_REPORT", report.c_str(), 1);
        execl(program, program, static_cast<char *>(nullptr));
        // Reached only if execl fails; the status 127 then makes Measure return false.
        _exit(127);
    }
    int status = 0;
    rusage usage = {};
    // wait4 also returns the resource use of this one child. On Linux ru_maxrss is in KiB.
    wait4(pid, &status, 0, &usage);
    std::ifstream file(report);
    std::string stage;
    long long at = 0;
    // Converts nanoseconds since the start to milliseconds: a start of 5000000000 and a stage at
    // 5042500000 give 42.5.
    while (file >> stage >> at)
        run->stageMs[stage] = (at - start) / 1e6;
    std::remove(report.c_str());
    run->peakKiB = usage.ru_maxrss;
    // The probe exits with 0 even if it could not write its report, so the first_frame entry is
    // checked as well.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !run->stageMs.count("first_frame"))
        return false;
    run->totalMs = run->stageMs["first_frame"];
    return true;
}

double Median(std::vector<double> values)
{
    // Sorts a copy, so the caller keeps its order. An even count averages the middle pair: 1, 2,
    // 4, 9 gives 3.
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    const char *programs[2] = {HALVENOR_PROGRAM, REFERENCE_PROGRAM};
    std::vector<Run> runs[2];
    for (int round = 0; round < rounds; ++round) {
        // A B, then B A, so neither always goes first.
        for (int k = 0; k < 2; ++k) {
            int which = (round % 2 == 0) ? k : 1 - k;
            Run run;
            if (!Measure(programs[which], &run)) {
                std::fprintf(stderr, "startup_bench: %s did not present a frame\n",
                             programs[which]);
                return 1;
            }
            runs[which].push_back(run);
        }
    }

    std::vector<double> totals[2], peaks[2], ratios, peakRatios;
    for (int which = 0; which < 2; ++which)
        for (const Run &run : runs[which]) {
            totals[which].push_back(run.totalMs);
            peaks[which].push_back(static_cast<double>(run.peakKiB));
        }
    for (int round = 0; round < rounds; ++round) {
        // Dividing within a round compares runs made close together, so slow changes in the
        // machine's load largely cancel out.
        ratios.push_back(totals[0][round] / totals[1][round]);
        peakRatios.push_back(peaks[0][round] / peaks[1][round]);
    }

    const char *label = std::getenv("STARTUP_BENCH_LABEL");
    std::printf("start-up to first frame, %d interleaved rounds%s (ms)\n", rounds,
                label ? label : "");
    std::printf("  %-10s %8s %8s %8s %10s\n", "program", "median", "min", "max", "peak RSS");
    const char *names[2] = {"halvenor", "reference"};
    for (int which = 0; which < 2; ++which)
        std::printf("  %-10s %8.1f %8.1f %8.1f %7.0f KiB\n", names[which], Median(totals[which]),
                    *std::min_element(totals[which].begin(), totals[which].end()),
                    *std::max_element(totals[which].begin(), totals[which].end()),
                    Median(peaks[which]));
    std::printf("  median per-round ratio: start-up %.3f x, peak RSS %.3f x\n", Median(ratios),
                Median(peakRatios));

    // Each stage's median share of the time from exec to the first frame.
    for (int which = 0; which < 2; ++which) {
        std::printf("  %s stages (median ms spent in each):\n", names[which]);
        std::vector<std::pair<double, std::string>> ends;
        // The first run supplies the stage names; a later run without one of them is left out of
        // that stage's median.
        for (const auto &entry : runs[which][0].stageMs) {
            std::vector<double> at;
            for (const Run &run : runs[which])
                if (run.stageMs.count(entry.first))
                    at.push_back(run.stageMs.at(entry.first));
            ends.push_back({Median(at), entry.first});
        }
        // Sorting by median end time puts the stages in order, and each share is the gap to the
        // end before it: ends at 3, 10 and 24 ms print as 3, 7 and 14.
        std::sort(ends.begin(), ends.end());
        double previous = 0;
        for (const auto &[end, stage] : ends) {
            std::printf("    %-22s %7.1f\n", stage.c_str(), end - previous);
            previous = end;
        }
    }
    return 0;
}
