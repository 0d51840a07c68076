// SIGINT and SIGTERM as close requests, for loops that sleep on their display
// connection: each signal writes a byte to a pipe, and the one wait below
// watches its read end beside the connection.
#pragma once

// Catches both signals from the first loop on. Without a pipe they keep
// their default, which ends the process.
void CatchCloseSignals(void);
// Sleeps until the display connection (its descriptor) has something to
// read or a close signal arrives, which it notes as a close request
// (window_events.h). Whether the connection is readable or hung up; false
// too when the sleep was cut short.
bool AwaitConnectionOrCloseSignal(int connection);
// Ends the loop's use of the signals and empties the pipe of those it has
// acted on. Both stay caught: given their default back, the next of a burst
// would kill the process while it closes the window and exits. One that
// arrives from here on only leaves a byte, which asks a later loop, if any,
// to close.
void ReleaseCloseSignals(void);
