// Running the real program (or the toolkit probe) on a display and watching
// what it shows and how it ends.
#pragma once

#include "tests/support/child_process.h"
#include "tests/support/image.h"
#include "tests/support/x_session.h"

// The build's halvenor, or the installed one that HALVENOR_PROGRAM_UNDER_TEST
// names.
std::string ProgramUnderTest();

// The exit code once the child has ended normally; -1 if it was still
// running after timeoutMs, -2 if a signal ended it.
int ExitCode(Child &child, int timeoutMs);

// What the window shows once it shows the lit cube at its current size, or
// the last capture after timeoutMs.
Image WaitForCubePicture(Display *display, Window window, int timeoutMs);

// Waits until the window shows exactly this picture; the number of pixels
// that still differ after timeoutMs (-1: never the right size).
int WaitForPicture(Display *display, Window window, const Image &expected, int timeoutMs);

// Waits until the client area has this size.
bool WaitForClientSize(Display *display, Window window, int width, int height, int timeoutMs);

// Resident memory of a process, in KiB.
long ResidentKiB(int pid);

// Checks what the toolkit probe printed after a burst of size changes: the
// final size's reshape followed by one paint, never the same size twice in a
// row, and never more paints than reshapes.
void ExpectBurstOutcome(const std::vector<std::string> &lines, const std::string &finalReshape);

// What a shell command prints on standard output.
std::string RunCommand(const std::string &command);
