// Whether the display connection is gone: the other end has closed the
// socket (the X server or the compositor died). Asked before a failure
// chooses its words, since a connection lost during the set-up makes every
// later step fail, or the driver crash, for no fault of its own.
#pragma once

// True once the peer of the connected socket fd has hung up. Safe in a
// signal handler (one poll, no waiting).
bool ConnectionHungUp(int fd);
