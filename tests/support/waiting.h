// Waiting for something the display, the compositor or a child process does
// in its own time.
#pragma once

#include <functional>

// Checks the predicate every few milliseconds until it holds or timeoutMs
// has passed; whether it held. It is checked at least once, and once more at
// the end, so a zero timeout asks "does it hold now?".
bool WaitUntil(const std::function<bool()> &predicate, int timeoutMs);

// Sleeps: for a moment that must pass, not for a condition (WaitUntil).
void Pause(int ms);
