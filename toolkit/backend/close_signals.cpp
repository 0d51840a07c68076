#include "toolkit/backend/close_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

static int signalPipe[2] = {-1, -1};
static struct sigaction previousInterrupt, previousTerminate;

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
    sigaction(SIGINT, &action, &previousInterrupt);
    sigaction(SIGTERM, &action, &previousTerminate);
}

int CloseSignalDescriptor(void)
{
    return signalPipe[0];
}

void ReleaseCloseSignals(void)
{
    if (signalPipe[0] < 0)
        return;
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
    close(signalPipe[0]);
    close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}
