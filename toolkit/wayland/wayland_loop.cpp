// The Wayland backend's event loop: dispatches the compositor's events,
// turns what they left into notes for the event policy (window_events.h),
// and sleeps on the connection and the close-signal pipe
// (close_signals.h).
#include "toolkit/wayland/wayland.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

// The connection is gone or unusable, and Mesa's threads may still be
// running: one line, then the end at once, as on X11.
void ReportConnectionEnd(void)
{
    int error = wl_display_get_error(wayland.display);
    const wl_interface *interface = nullptr;
    uint32_t objectId = 0;
    if (error == EPROTO) {
        uint32_t code = wl_display_get_protocol_error(wayland.display, &interface, &objectId);
        std::fprintf(stderr,
                     "%s: the Wayland compositor refused a request and closed the connection "
                     "(protocol error %u on %s@%u). Start it again; should it recur, report it "
                     "with the compositor's name.\n",
                     services->ProgramTitle(), code, interface ? interface->name : "an object",
                     objectId);
    } else {
        char line[512];
        FormatConnectionLost(line, sizeof line, error ? error : EPIPE);
        std::fputs(line, stderr);
    }
    _exit(1);
}

void FormatConnectionLost(char *line, size_t size, int error)
{
    const char *name = std::getenv("WAYLAND_DISPLAY");
    std::snprintf(line, size,
                  "%s: lost the connection to the Wayland compositor %s (%s). Start it again once "
                  "the compositor is back.\n",
                  services->ProgramTitle(), name && *name ? name : "wayland-0",
                  std::strerror(error));
}

static void Dispatch(void)
{
    if (wl_display_dispatch_pending(wayland.display) < 0)
        ReportConnectionEnd();
}

// Sends what waits to go out, waiting for room in the socket if need be.
static void Flush(void)
{
    while (wl_display_flush(wayland.display) < 0) {
        if (errno != EAGAIN)
            ReportConnectionEnd();
        pollfd out = {wl_display_get_fd(wayland.display), POLLOUT, 0};
        poll(&out, 1, -1);
    }
}

// Sleeps until the compositor sends something or a close signal arrives,
// then dispatches what came.
static void WaitForEvents(void)
{
    // Events already read (by Mesa, say) are handled first.
    if (wl_display_prepare_read(wayland.display) != 0) {
        Dispatch();
        return;
    }
    Flush();
    if (services->AwaitConnectionOrCloseSignal(wl_display_get_fd(wayland.display))) {
        if (wl_display_read_events(wayland.display) < 0)
            ReportConnectionEnd();
    } else {
        wl_display_cancel_read(wayland.display);
    }
    Dispatch();
}

// What the dispatched events left for the policy.
static void NoteWindowEvents(void)
{
    FollowDecorationAnswer();
    ApplyConfigure();
    int width = 0, height = 0;
    BufferSize(&width, &height);
    services->NoteSize(width, height);
    if (wayland.repaintOwed && wayland.configured) {
        wayland.repaintOwed = false;
        services->NoteDamage();
    }
}

void RunWaylandMainLoop(ResizeHandler resize, DisplayHandler display)
{
    if (!wayland.display)
        return;
    // A new size needs a paint by itself, and xdg-shell has no minimised
    // state: the size stays what it was while minimised.
    int width = 0, height = 0;
    BufferSize(&width, &height);
    services->BeginWindowEvents({resize, display, width, height, true, CloseWaylandWindow});
    services->CatchCloseSignals();

    NoteWindowEvents();
    services->SettleWindowEvents();
    CommitOwedConfigure();
    while (!services->CloseRequested()) {
        WaitForEvents();
        NoteWindowEvents();
        services->SettleWindowEvents();
        CommitOwedConfigure();
    }

    services->ReleaseCloseSignals();
    services->EndWindowEvents();
    CloseWaylandWindow();
}
