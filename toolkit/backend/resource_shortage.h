// What the process ran short of when opening failed: file descriptors or
// memory, within its own limits (ulimit -n, ulimit -v) or the system's.
// Xlib and the OpenGL drivers seldom pass the reason on, so it is read from
// errno and from the process itself.
#pragma once

#include <cstddef>

struct Shortage {
    char why[160];      // e.g. "no file descriptor is left: the process is allowed 4, ulimit -n"
    const char *advice; // what to do about it
};

// Whether error (errno as the failing call left it) or the process now shows
// that file descriptors or memory ran out; fills in shortage if so.
bool FindShortage(int error, Shortage *shortage);

// The same for a failure inside the OpenGL driver, which needs hundreds of
// MB of address space (Mesa's llvmpipe maps LLVM and a stack per thread), so
// that a limit on it is a suspect too.
bool FindDriverShortage(int error, Shortage *shortage);

// The address-space limit as a failure line gives it, "the process is
// allowed 400 MB of address space, ulimit -v"; false when there is none.
bool DescribeAddressSpaceLimit(char *text, size_t size);

// Why the connection to the display cannot be made (error is errno as the
// connecting call left it): what ran short, where that shows, else that no
// display answers at the variable that names it (ReportUnreachableDisplay).
// No box: there may be nowhere to show one. Always returns false.
bool ReportNoConnection(int error, const char *variable);

// A backend's way out when the driver gave no surface or context: releases
// what it made (release), then says what the driver ran short of, where
// that shows, else what, why and advice; with the "Error" box. Always
// returns false.
bool GiveUpInDriver(void (*release)(void), int error, const char *what, const char *why,
                    const char *advice);
