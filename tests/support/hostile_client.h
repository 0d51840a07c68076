// What other programs on the display may do to a window that is not theirs,
// as the fault tests play them: each call is one client's doing, through
// the connection given.
#pragma once

#include "tests/support/x_session.h"

void DestroyForeignWindow(Display *display, Window window);

// Asks for the window to go to (x, y) in root coordinates (its frame's
// corner, under a manager), off-screen in part if need be.
void MoveWindow(Display *display, Window window, int x, int y);

// Puts the window into a new window of this connection's and returns that
// parent. With keepOnLeave, the window also joins the connection's save-set,
// so that the server gives it back to the root when the connection closes,
// as for a window manager that leaves; without, it is destroyed with the
// parent.
Window TakeIntoNewParent(Display *display, Window window, bool keepOnLeave);

// Sends the window a ClientMessage of the given format (8, 16 or 32) and
// type, whose first bytes hold the atom named data0 as a long would (so that
// they match it whatever the format), naming in its window field the window
// itself or, if not aboutItself, the root.
void SendClientMessage(Display *display, Window window, int format, const char *type,
                       const char *data0, bool aboutItself);

// Sends the window's client alone a made-up structure event about it
// (XSendEvent): a ConfigureNotify of this size, a DestroyNotify or an
// UnmapNotify; then an Expose of the whole window, which asks it to paint.
enum SyntheticEvent { kSyntheticConfigure, kSyntheticDestroy, kSyntheticUnmap };
void SendSyntheticEvent(Display *display, Window window, SyntheticEvent kind, int width = 0,
                        int height = 0);
