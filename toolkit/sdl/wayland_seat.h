// Whether a Wayland compositor offers an input seat. SDL 2.26's Wayland
// driver dereferences a null seat in its mouse set-up, so the toolkit asks
// before that driver starts.
#pragma once

enum WaylandSeatAnswer {
    SEAT_FOUND,   // the compositor announces a wl_seat
    NO_SEAT,      // it answers, but announces none
    NO_COMPOSITOR // nothing answers at that name
};

// Connects to the compositor that waylandDisplay names (a socket name in
// XDG_RUNTIME_DIR, or an absolute path), reads its globals in one round trip
// and disconnects again. Writes nothing on standard error.
WaylandSeatAnswer AskWaylandForSeat(const char *waylandDisplay);
