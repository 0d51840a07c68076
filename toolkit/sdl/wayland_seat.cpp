/*
 * Probes a compositor over a short-lived connection of its own. The registry listener sets a flag
 * in the caller's frame when a seat is announced, and the flag counts only if the round trip
 * succeeded.
 */
#include "toolkit/sdl/wayland_seat.h"

#include <wayland-client.h>

#include <cstdlib>
#include <cstring>

static void NoteGlobal(void *data, wl_registry *, uint32_t, const char *interface, uint32_t)
{
    if (std::strcmp(interface, wl_seat_interface.name) == 0)
        *static_cast<bool *>(data) = true;
}

static void IgnoreRemovedGlobal(void *, wl_registry *, uint32_t)
{
}

static const wl_registry_listener registryListener = {NoteGlobal, IgnoreRemovedGlobal};

// libwayland-client logs a line of its own when a relative name has no
// runtime folder to live in; that case is simply "nothing answers".
static bool NameCanBeReached(const char *waylandDisplay)
{
    if (waylandDisplay[0] == '/')
        return true;
    // An absolute socket path needs no runtime folder; a relative name does, and the folder must
    // itself be absolute.
    const char *runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    return runtimeDir && runtimeDir[0] == '/';
}

WaylandSeatAnswer AskWaylandForSeat(const char *waylandDisplay)
{
    if (!waylandDisplay || !*waylandDisplay || !NameCanBeReached(waylandDisplay))
        return NO_COMPOSITOR;
    wl_display *display = wl_display_connect(waylandDisplay);
    if (!display)
        return NO_COMPOSITOR;
    bool seatSeen = false;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &seatSeen);
    // NoteGlobal runs inside this call, so seatSeen is settled once it returns; a negative result
    // means the connection failed.
    bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered)
        return NO_COMPOSITOR;
    return seatSeen ? SEAT_FOUND : NO_SEAT;
}
