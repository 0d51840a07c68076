// Starting a program under test and following what it prints.
#pragma once

#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

struct Child {
    pid_t pid = -1;
    int out = -1; // its standard output
    int err = -1; // its standard error
    std::string outText, errText;
};

// Runs argv[0] with DISPLAY set to display, or unset when it is empty, and
// with the extra NAME=VALUE settings given.
Child StartChild(const std::vector<std::string> &argv, const std::string &display,
                 const std::vector<std::string> &environment = {});

// A limit set on the child before it starts (setrlimit), as ulimit sets it:
// RLIMIT_NOFILE for ulimit -n, RLIMIT_AS for ulimit -v.
struct ChildLimit {
    int resource;
    unsigned long long value;
};
// Runs argv[0] as StartChild does, within that limit.
Child StartLimitedChild(const std::vector<std::string> &argv, const std::string &display,
                        const ChildLimit &limit, const std::vector<std::string> &environment = {});

// Reads what the child has printed, waiting up to timeoutMs for more.
// Returns false once both streams are closed and nothing more came.
bool ReadChild(Child &child, int timeoutMs);

// Its standard output, one string per complete line.
std::vector<std::string> OutputLines(const Child &child);
// How many complete lines a text holds: a message must be one.
int LineCount(const std::string &text);

// Waits up to timeoutMs until the child has printed count lines in all.
bool WaitForOutputLines(Child &child, size_t count, int timeoutMs);

// Reads until the child has printed nothing for quietMs (or until
// timeoutMs in all), so that late lines are not missed.
void SettleChild(Child &child, int quietMs, int timeoutMs);

// Waits up to timeoutMs for the child to end; fills in its wait status.
// Collects its output meanwhile.
bool WaitChild(Child &child, int timeoutMs, int *status);

// Kills the child if it still runs and reaps it.
void StopChild(Child &child);

// CPU time that a process has used, in clock ticks (user + system).
long CpuTicks(pid_t pid);

// The processes a process has started that are still there.
std::vector<pid_t> RunningChildren(pid_t parent);

// Whether the process has ended: gone, or a zombie nobody has reaped yet.
bool ProcessEnded(pid_t pid);

// The names of the shared objects a process has mapped, and whether one of
// them begins with prefix.
std::set<std::string> MappedLibraries(pid_t pid);
bool HasLibrary(const std::set<std::string> &libraries, const char *prefix);
