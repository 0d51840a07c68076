// SIGINT and SIGTERM as close requests, for loops that sleep in poll(): each
// signal writes a byte to a pipe, and the loop watches its read end.
#pragma once

// Catches both signals from the start of opening the window on, so that one
// that comes while it opens closes it in the first loop. Without a pipe
// they keep their default, which ends the process. A second signal while
// the first is still unanswered (the loop blocked, say in the driver) ends
// the process from the handler with status 0.
void CatchCloseSignals(void);
// The pipe's read end, readable once a close signal has arrived; -1 (which
// poll() skips) when none is caught.
int CloseSignalDescriptor(void);
// Ends the loop's use of the signals and empties the pipe of those it has
// acted on, so that the next is unanswered again. Both stay caught: given their default back, the
// next of a burst would kill the process while it closes the window and exits. One that arrives
// from here on only leaves a byte, which asks a later loop, if any, to close.
void ReleaseCloseSignals(void);

// From the loop's first paint until the first frame is presented: should a
// second signal have to end the process meanwhile, it says in one line that
// the driver never finished that frame, and the status is 1.
void NoteFirstFrameOwed(const char *title);
void NoteFirstFrameFinished(void);
