#include "toolkit/backend/close_signals.h"
#include "toolkit/backend/failure_report.h"
#include "toolkit/backend/resource_shortage.h"
#include "toolkit/backend/window_events.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

static int signalPipe[2] = {-1, -1};
// A close signal written to the pipe that the loop has not yet acted on.
static volatile sig_atomic_t unanswered;
// Set while the driver works on the first frame: a forced end then says so.
static volatile sig_atomic_t firstFrameOwed;
// Written whole beforehand: formatting is not safe in a signal handler.
static char firstFrameLine[512];
static size_t firstFrameLineLength;

// A signal may land on any thread (Mesa's renderer starts its own), so the
// handler only writes and ends. A second signal while the first waits
// unanswered means the loop cannot run (blocked in the driver, say): the
// close ends the process here, with the close's status, or with the
// failure's when the driver never finished the first frame.
static void NoteCloseSignal(int)
{
    int savedErrno = errno;
    if (unanswered) {
        if (firstFrameOwed) {
            ssize_t written = write(STDERR_FILENO, firstFrameLine, firstFrameLineLength);
            (void)written; // nothing else could be told
            _exit(1);
        }
        _exit(0);
    }
    unanswered = 1;
    char byte = 1;
    ssize_t written = write(signalPipe[1], &byte, 1);
    (void)written; // a full pipe already says the same
    errno = savedErrno;
}

void CatchCloseSignals(void)
{
    if (signalPipe[0] >= 0 || pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = NoteCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool AwaitConnectionOrCloseSignal(int connection)
{
    // (A pipe of -1, with no signal caught, poll() skips.)
    pollfd sources[2] = {{connection, POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
    if (poll(sources, 2, -1) <= 0)
        return false;
    if (sources[1].revents & POLLIN)
        NoteCloseRequest();
    return (sources[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0;
}

void ReleaseCloseSignals(void)
{
    char bytes[64];
    while (signalPipe[0] >= 0 && read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    unanswered = 0;
}

void NoteFirstFrameOwed(const char *title)
{
    // Under an address-space limit llvmpipe starts only some of its threads
    // and waits for the rest for ever: the limit is the likely cause.
    char limit[96];
    if (DescribeAddressSpaceLimit(limit, sizeof limit))
        std::snprintf(firstFrameLine, sizeof firstFrameLine,
                      "%s: the OpenGL driver never finished the first frame, so the window could "
                      "not close (it may have run out of memory: %s). Raise that limit and start "
                      "it again.\n",
                      title, limit);
    else
        std::snprintf(firstFrameLine, sizeof firstFrameLine,
                      "%s: the OpenGL driver never finished the first frame, so the window could "
                      "not close. %s\n",
                      title, kCheckGlDrivers);
    firstFrameLineLength = std::strlen(firstFrameLine);
    firstFrameOwed = 1;
}

void NoteFirstFrameFinished(void)
{
    firstFrameOwed = 0;
}
