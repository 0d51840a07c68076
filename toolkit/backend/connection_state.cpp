/*
 * Reads a socket's hang-up state from poll() with a zero timeout.
 */
#include "toolkit/backend/connection_state.h"

#include <poll.h>

bool ConnectionHungUp(int fd)
{
    if (fd < 0)
        return false;
    // POLLHUP and POLLERR are reported unasked; POLLRDHUP has to be requested.
    pollfd socket = {fd, POLLRDHUP, 0};
    return poll(&socket, 1, 0) > 0 && (socket.revents & (POLLHUP | POLLRDHUP | POLLERR)) != 0;
}
