/*
 * Holds the shared rows of Escape and close cases, and measures idle processor use as the
 * difference between two CpuTicks readings 5 s apart, after settling.
 */
#include "tests/support/ending_cases.h"
#include "tests/support/child_process.h"
#include "tests/support/waiting.h"

#include <csignal>

const EscapeCase kEscapeCases[4] = {
    {"Escape", {false, false}},
    {"Shift_Escape", {true, false}},
    {"Control_Escape", {false, true}},
    {"Shift_Control_Escape", {true, true}},
};

const CloseCase kCloseCases[3] = {{"CloseBox", 0}, {"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}};

long TicksUsedWhileIdle(pid_t pid, int settleMs)
{
    Pause(settleMs);
    long before = CpuTicks(pid);
    Pause(5000);
    return CpuTicks(pid) - before;
}
