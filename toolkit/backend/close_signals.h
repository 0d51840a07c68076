// SIGINT and SIGTERM as close requests, for loops that sleep in poll(): each
// signal writes a byte to a pipe, and the loop watches its read end.
#pragma once

// Catches both signals for the life of the loop. Without a pipe they keep
// their default, which ends the process.
void CatchCloseSignals(void);
// The pipe's read end, readable once a close signal has arrived; -1 (which
// poll() skips) when none is caught.
int CloseSignalDescriptor(void);
// Gives both signals back their earlier handling.
void ReleaseCloseSignals(void);
