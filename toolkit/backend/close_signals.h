// SIGINT and SIGTERM as close requests, for loops that sleep in poll(): each
// signal writes a byte to a pipe, and the loop watches its read end.
#pragma once

// Catches both signals from the first loop on. Without a pipe they keep
// their default, which ends the process.
void CatchCloseSignals(void);
// The pipe's read end, readable once a close signal has arrived; -1 (which
// poll() skips) when none is caught.
int CloseSignalDescriptor(void);
// Ends the loop's use of the signals and empties the pipe of those it has
// acted on. Both stay caught: given their default back, the next of a burst
// would kill the process while it closes the window and exits. One that
// arrives from here on only leaves a byte, which asks a later loop, if any,
// to close.
void ReleaseCloseSignals(void);
