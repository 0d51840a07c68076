// A crash inside the OpenGL driver while the window is set up, said in one
// line before the process dies of it. Mesa's drivers crash rather than fail
// when memory runs out there (under ulimit -v, say): a segmentation fault in
// glXCreateContext, or LLVM's abort in the first frame. A silent death would
// leave the user nothing to go on.
#pragma once

// From here until StopWatchingForDriverCrash, a crash (SIGSEGV, SIGBUS,
// SIGILL, SIGFPE, SIGABRT) first writes "TITLE: the OpenGL driver crashed
// while setting up the window (WHY). ADVICE" on standard error (TITLE is
// the kept program title, failure_report.h), then takes its course as
// before: to the handler that was there (a sanitizer's) or the default, so
// that the status still shows the signal. Nothing carries on.
void WatchForDriverCrash(void);
// While watching, a crash that comes once this display connection is gone
// (the server killed while the window is set up) is the connection's loss,
// not the driver's fault: it writes lostLine (whole, with its newline)
// instead and ends the process with status 1. Forgotten with the watch.
void WatchDisplayConnection(int fd, const char *lostLine);
void StopWatchingForDriverCrash(void);
