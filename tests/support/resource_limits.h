// The program run short of file descriptors or address space, for the fault
// suites of each display system: the limits, and what must come of each.
#pragma once

#include "tests/support/child_process.h"

#include <string>
#include <vector>

struct ResourceLimitCase {
    const char *name;
    ChildLimit limit;
    const char *namesIt; // what its one failure line must name
    bool crashes;        // whether the driver crashes under it
};

// Four descriptors, too little address space for the driver to load, and
// enough for it to load and then crash while the window is set up. Under
// AddressSanitizer, which reserves terabytes of address space as it starts,
// only the first.
std::vector<ResourceLimitCase> ResourceLimitCases();

// What the program's environment needs for the rows to hold: llvmpipe
// reserves a stack for each of its threads, one thread per core unless
// told, so where each way of failing begins would move with the machine's
// cores. With two threads (Mesa 22.3) the program fails with status 1 up to
// 210 MB, crashes from 215 to 245 MB and, from 250 MB, mostly opens the
// window or deadlocks in the first frame.
extern const char kFixedDriverThreads[];

// The program has ended under the row's limit with status (as waitpid gives
// it) and standard error errText: killed by the crash's signal where the
// row crashes, else status 1; and of its own lines exactly one, which names
// the limit. (The driver and LLVM may say something of their own first.)
void ExpectEndedNamingTheLimit(const ResourceLimitCase &row, int status,
                               const std::string &errText);
