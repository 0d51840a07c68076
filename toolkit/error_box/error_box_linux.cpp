// The "Error" box on Linux: SDL shows it on X11 and Wayland alike, and the
// SDL module that holds it is loaded only when a box must be shown.
#include "toolkit/error_box/box_text.h"
#include "toolkit/error_box/error_box.h"
#include "toolkit/module/module_loader.h"

#include <csignal>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

static pid_t program;

// In the box's process (SDL forks one on X11, and runs zenity on Wayland):
// it goes when the program goes, however the program ends.
static void TieToProgram(void)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != program) // the program went before the tie was made
        _exit(1);
}

// The failure has been reported: a close while the box waits ends the
// program with the failure's status, and its box with it.
static void EndWithFailure(int)
{
    _exit(1);
}

void ShowErrorBox(const char *message)
{
    const char *error = nullptr;
    const ToolkitModule *module = LoadToolkitModule("sdl", &error);
    if (!module || !module->showErrorBox)
        return;
    if (!program) {
        program = getpid();
        pthread_atfork(nullptr, nullptr, TieToProgram);
    }
    struct sigaction action = {}, previousInt = {}, previousTerm = {};
    action.sa_handler = EndWithFailure;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);

    char wrapped[2048];
    WrapBoxText(message, wrapped, sizeof wrapped);
    module->showErrorBox(wrapped);

    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}
