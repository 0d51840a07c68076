// SIGINT and SIGTERM as close requests, for loops that sleep on their display
// connection: each signal writes a byte to a pipe, and the one wait below
// watches its read end beside the connection.
#pragma once

// Catches both signals from the start of opening the window on, so that one
// that comes while it opens closes it in the first loop. Without a pipe
// they keep their default, which ends the process. A second signal while
// the first is still unanswered (the loop blocked, say in the driver) ends
// the process from the handler with status 0.
void CatchCloseSignals(void);
// Sleeps until the display connection (its descriptor) has something to
// read or a close signal arrives, which it notes as a close request
// (window_events.h). Whether the connection is readable or hung up; false
// too when the sleep was cut short.
bool AwaitConnectionOrCloseSignal(int connection);
// Ends the loop's use of the signals and empties the pipe of those it has
// acted on, so that the next is unanswered again. Both stay caught: given
// their default back, the next of a burst would kill the process while it
// closes the window and exits. One that arrives from here on only leaves a
// byte, which asks a later loop, if any, to close (or, with another after
// it, ends the process with status 0).
void ReleaseCloseSignals(void);

// From the loop's first paint until the first frame is presented: should a
// second signal have to end the process meanwhile, it says in one line that
// the driver never finished that frame, and the status is 1.
void NoteFirstFrameOwed(const char *title);
void NoteFirstFrameFinished(void);
