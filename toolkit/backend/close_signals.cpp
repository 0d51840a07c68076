#include "toolkit/backend/close_signals.h"
#include "toolkit/backend/window_events.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

static int signalPipe[2] = {-1, -1};

// A signal may land on any thread (Mesa's renderer starts its own), so the
// handler does nothing else.
static void NoteCloseSignal(int)
{
    int savedErrno = errno;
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
}
