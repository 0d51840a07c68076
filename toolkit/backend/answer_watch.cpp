/*
 * Bounds the wait for a display's first answer with a SIGALRM timer: AwaitFirstAnswer prepares the
 * message, then the handler, then the alarm, and StopAwaitingAnswer undoes the last two.
 */
#include "toolkit/backend/answer_watch.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

// Written whole beforehand: formatting is not safe in a signal handler.
static char line[512];
static size_t lineLength;
static struct sigaction previous;
static bool awaiting;

static void SayNoAnswer(int)
{
    ssize_t written = write(STDERR_FILENO, line, lineLength);
    (void)written; // nothing else could be told
    _exit(1);
}

void AwaitFirstAnswer(const char *title, const char *name, bool wayland)
{
    std::snprintf(line, sizeof line,
                  "%s: %s %s does not answer (it took the connection but said nothing for %u s). "
                  "Check that it is running and not stopped, or %s.\n",
                  title, wayland ? "the Wayland compositor" : "the display", name, kAnswerSeconds,
                  wayland ? "set WAYLAND_DISPLAY to another" : "set DISPLAY to another");
    // Measured on the stored text, since snprintf returns the uncut length when a long name
    // overflows the buffer.
    lineLength = std::strlen(line);
    struct sigaction action = {};
    action.sa_handler = SayNoAnswer;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, &previous);
    awaiting = true;
    alarm(kAnswerSeconds);
}

void StopAwaitingAnswer(void)
{
    if (!awaiting)
        return;
    // Cancelled before the earlier handler returns, or a late SIGALRM would reach that handler, or
    // end the process by default.
    alarm(0);
    sigaction(SIGALRM, &previous, nullptr);
    awaiting = false;
}
