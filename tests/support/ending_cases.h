// The ways a user ends a program on the toolkit, as rows that every suite
// runs: the toolkit's contract on the probe, and the program's own suites
// on each display system. One table, so that a way added for one is checked
// on all.
#pragma once

#include <sys/types.h>

// Modifier keys held while a key is pressed.
struct HeldModifiers {
    bool shift = false;
    bool control = false;
};

// Escape ends the process with status 0, with any modifiers held. (Alt is
// not among them: window managers, and Windows, take Alt+Escape.) The names
// of these rows and the next are identifiers: suites name a test after each.
struct EscapeCase {
    const char *name;
    HeldModifiers held;
};
extern const EscapeCase kEscapeCases[4];

// Close requests return from the loop and end with status 0.
struct CloseCase {
    const char *name;
    int signal; // 0: the close box
};
extern const CloseCase kCloseCases[3];

// The processor time, in clock ticks, that a process uses while it is left
// alone for 5 s, after settleMs for what it still had in hand.
long TicksUsedWhileIdle(pid_t pid, int settleMs = 500);
