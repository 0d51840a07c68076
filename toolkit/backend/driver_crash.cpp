#include "toolkit/backend/driver_crash.h"
#include "toolkit/backend/connection_state.h"
#include "toolkit/backend/failure_report.h"
#include "toolkit/backend/resource_shortage.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

static const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kCrashSignalCount = sizeof kCrashSignals / sizeof kCrashSignals[0];
static struct sigaction previous[kCrashSignalCount];
static bool watching;
// Written whole before the handler is installed: the handler may only call
// what is safe in a signal handler, and formatting is not.
static char line[512];
static size_t lineLength;
static int connection = -1;
static char lostLine[512];
static size_t lostLineLength;

static void GiveBackCrashSignals(void)
{
    for (int i = 0; i < kCrashSignalCount; ++i)
        sigaction(kCrashSignals[i], &previous[i], nullptr);
}

static void SayDriverCrashed(int signal, siginfo_t *info, void *)
{
    int savedErrno = errno;
    if (ConnectionHungUp(connection)) {
        ssize_t written = write(STDERR_FILENO, lostLine, lostLineLength);
        (void)written;
        _exit(1);
    }
    ssize_t written = write(STDERR_FILENO, line, lineLength);
    (void)written; // nothing else could be told
    GiveBackCrashSignals();
    errno = savedErrno;
    // A fault strikes again as the handler returns, now to the earlier
    // handler; a signal that was sent (abort() sends one) is sent again.
    if (info->si_code <= 0)
        raise(signal);
}

void WatchForDriverCrash(void)
{
    if (watching)
        return;
    const char *title = ProgramTitle();
    char limit[96];
    if (DescribeAddressSpaceLimit(limit, sizeof limit))
        std::snprintf(line, sizeof line,
                      "%s: the OpenGL driver crashed while setting up the window (it may have run "
                      "out of memory: %s). Raise that limit and start it again.\n",
                      title, limit);
    else
        std::snprintf(line, sizeof line,
                      "%s: the OpenGL driver crashed while setting up the window. %s\n", title,
                      kCheckGlDrivers);
    lineLength = std::strlen(line);

    struct sigaction action = {};
    action.sa_sigaction = SayDriverCrashed;
    action.sa_flags = SA_SIGINFO;
    sigfillset(&action.sa_mask);
    for (int i = 0; i < kCrashSignalCount; ++i)
        sigaction(kCrashSignals[i], &action, &previous[i]);
    watching = true;
}

void WatchDisplayConnection(int fd, const char *said)
{
    std::snprintf(lostLine, sizeof lostLine, "%s", said);
    lostLineLength = std::strlen(lostLine);
    connection = fd;
}

void StopWatchingForDriverCrash(void)
{
    connection = -1;
    if (!watching)
        return;
    GiveBackCrashSignals();
    watching = false;
}
