/*
 * Runs programs with their standard output and error on pipes, follows them against deadlines, and
 * reads facts about processes from /proc. A Child carries the state between calls: its pid becomes
 * -1 once reaped, each descriptor becomes -1 once closed, and the texts only grow. The waiting
 * functions loop over ReadChild, which keeps the pipes drained so that a child printing a lot does
 * not block on a full one. End with StopChild, since a Child does not close its descriptors by
 * itself.
 */
#include "tests/support/child_process.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// A steady clock, so that setting the system time cannot stretch or cut a deadline.
static long long NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

static Child StartChildWithin(const std::vector<std::string> &argv, const std::string &display,
                              const std::vector<std::string> &environment, const ChildLimit *limit)
{
    int outPipe[2], errPipe[2];
    // Close-on-exec keeps these ends out of programs started later; one that held a write end
    // would delay end of file here. The copies that dup2 makes on 1 and 2 lack the flag and
    // survive execv.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        std::abort();
    Child child;
    child.pid = fork();
    if (child.pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        if (display.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        // Applied after the display variables, so a setting given here can override them. putenv
        // keeps the pointer itself, and the strings last until execv.
        for (const std::string &setting : environment)
            putenv(const_cast<char *>(setting.c_str()));
        std::vector<char *> args;
        args.reserve(argv.size() + 1);
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        if (limit) {
            // Only the standard streams, as from a shell, so that the limit
            // leaves the program what ulimit would.
            close_range(3, ~0u, 0);
            // Soft and hard limit are both set, so an unprivileged program cannot raise its own
            // limit again.
            rlimit value = {limit->value, limit->value};
            setrlimit(limit->resource, &value);
        }
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent; 127 is what a shell reports for a command not found.
        _exit(127);
    }
    // The parent must drop its write ends, or its reads would never see end of file.
    close(outPipe[1]);
    close(errPipe[1]);
    child.out = outPipe[0];
    child.err = errPipe[0];
    return child;
}

Child StartChild(const std::vector<std::string> &argv, const std::string &display,
                 const std::vector<std::string> &environment)
{
    return StartChildWithin(argv, display, environment, nullptr);
}

Child StartLimitedChild(const std::vector<std::string> &argv, const std::string &display,
                        const ChildLimit &limit, const std::vector<std::string> &environment)
{
    return StartChildWithin(argv, display, environment, &limit);
}

// Makes one poll and at most one read of 4096 bytes per stream, so callers loop. False also means
// that nothing came within timeoutMs, even with the streams still open.
bool ReadChild(Child &child, int timeoutMs)
{
    // poll ignores a negative descriptor, so a stream already closed needs no special case.
    pollfd fds[2] = {{child.out, POLLIN, 0}, {child.err, POLLIN, 0}};
    if (child.out < 0 && child.err < 0)
        return false;
    if (poll(fds, 2, timeoutMs) <= 0)
        return false;
    bool gotData = false;
    int *ends[2] = {&child.out, &child.err};
    std::string *texts[2] = {&child.outText, &child.errText};
    for (int i = 0; i < 2; ++i) {
        if (*ends[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
            continue;
        char buffer[4096];
        ssize_t n = read(*ends[i], buffer, sizeof buffer);
        if (n > 0) {
            texts[i]->append(buffer, static_cast<size_t>(n));
            gotData = true;
        } else {
            close(*ends[i]);
            *ends[i] = -1;
        }
    }
    return gotData || child.out >= 0 || child.err >= 0;
}

std::vector<std::string> OutputLines(const Child &child)
{
    std::vector<std::string> lines;
    // Cuts off an unfinished last line: "a\nbc" gives only "a". Without any newline, npos + 1
    // wraps to 0 and the text is empty.
    std::string text = child.outText.substr(0, child.outText.rfind('\n') + 1);
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

int LineCount(const std::string &text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

bool WaitForOutputLines(Child &child, size_t count, int timeoutMs)
{
    long long end = NowMs() + timeoutMs;
    while (OutputLines(child).size() < count && NowMs() < end)
        ReadChild(child, 20);
    return OutputLines(child).size() >= count;
}

void SettleChild(Child &child, int quietMs, int timeoutMs)
{
    long long end = NowMs() + timeoutMs;
    size_t seen = child.outText.size() + child.errText.size();
    long long quietSince = NowMs();
    while (NowMs() < end && NowMs() - quietSince < quietMs) {
        ReadChild(child, 20);
        size_t now = child.outText.size() + child.errText.size();
        if (now != seen) {
            seen = now;
            quietSince = NowMs();
        }
    }
}

bool WaitChild(Child &child, int timeoutMs, int *status)
{
    long long end = NowMs() + timeoutMs;
    for (;;) {
        pid_t done = waitpid(child.pid, status, WNOHANG);
        if (done == child.pid) {
            // Forgetting the reaped pid keeps StopChild from signalling a process that has since
            // been given the same number.
            child.pid = -1;
            // Collects what was still in the pipes. It stops when both are closed, or after 100 ms
            // of silence if a descendant holds one open.
            while (ReadChild(child, 100)) {
            }
            return true;
        }
        if (NowMs() >= end)
            return false;
        // With both streams closed ReadChild returns at once, so the sleep keeps this loop from
        // spinning until the child ends.
        if (!ReadChild(child, 10))
            usleep(10000);
    }
}

void StopChild(Child &child)
{
    if (child.pid > 0) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, nullptr, 0);
        child.pid = -1;
    }
    for (int *fd : {&child.out, &child.err})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
}

// A process's /proc stat fields after its command name, which is in
// parentheses and may hold spaces: the state first (field 3). Empty once the
// process is gone.
static std::string StatFieldsAfterName(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The last parenthesis is the one that ends the name, even if the name contains others: "7 (a)
    // b) S 1" gives "S 1".
    size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 > text.size() ? "" : text.substr(close + 2);
}

long CpuTicks(pid_t pid)
{
    std::string after = StatFieldsAfterName(pid);
    if (after.empty())
        return -1;
    // utime is field 14 and stime 15.
    std::istringstream fields(after);
    std::string field;
    long utime = 0, stime = 0;
    // Counting starts at 3 because the text begins with the state, so utime is the twelfth word
    // read.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14)
            utime = std::atol(field.c_str());
        if (number == 15)
            stime = std::atol(field.c_str());
    }
    return utime + stime;
}

std::vector<pid_t> RunningChildren(pid_t parent)
{
    std::vector<pid_t> running;
    std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                           "/children");
    for (pid_t child; children >> child;)
        running.push_back(child);
    return running;
}

bool ProcessEnded(pid_t pid)
{
    std::string after = StatFieldsAfterName(pid);
    return after.empty() || after[0] == 'Z';
}

std::set<std::string> MappedLibraries(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> libraries;
    for (std::string line; std::getline(maps, line);) {
        size_t slash = line.rfind('/');
        // Looks for ".so" only after the last slash, so a folder's name cannot match. The set
        // merges a library's several mappings into one entry.
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            libraries.insert(line.substr(slash + 1));
    }
    return libraries;
}

bool HasLibrary(const std::set<std::string> &libraries, const char *prefix)
{
    return std::any_of(libraries.begin(), libraries.end(), [prefix](const std::string &library) {
        return library.rfind(prefix, 0) == 0;
    });
}
