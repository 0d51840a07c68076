// The toolkit's one event policy, shared by every backend. A backend only
// translates what its display system says into the notes below; the policy
// decides when the two handlers run:
// - the resize handler once per distinct client size, (0, 0) while
//   minimised;
// - the display handler once per settle at most, when the window has been
//   damaged since it last painted and is not minimised;
// - nothing before the first settle, and nothing after the loop ends;
// - neither while the client size is beyond the largest the context can
//   draw (NoteDrawableLimit): once it is back within, one reshape and one
//   paint.
//
// A backend notes each event from the handler or listener that receives
// it, except where the display system completes a change only later: the
// Wayland backend notes the size from its loop, once the configure that
// ends a set of changes has been dispatched. It settles whenever it has
// handled every event that waits, so that a burst of changes gives one
// reshape per distinct size and at most one paint per settle (a burst that
// arrives at once, one paint; a border dragged, one each time the stream of
// sizes pauses). Where the display system runs a loop of its own (a border
// dragged on Win32), the backend may settle from inside it too.
#pragma once

#include "toolkit/toolkit.h"

// How a backend's display system behaves, for BeginWindowEvents.
struct WindowEventsSetup {
    ResizeHandler resize;
    DisplayHandler display;
    int width, height; // the client size the first reshape reports
    // Whether a new size leaves the window needing a paint by itself (as on
    // Wayland), or the display system reports the damage it causes (an X11
    // Expose, a Win32 WM_PAINT) and painting on the size alone would paint
    // twice. A display system that reports damage reports the first too:
    // until then the window counts as hidden. One that does not gets its
    // first paint from the first settle.
    bool resizeDamages;
    // Destroys the window and the context, for Escape.
    void (*closeWindow)(void);
};

// Starts a run of the main loop: forgets everything an earlier run noted.
void BeginWindowEvents(const WindowEventsSetup &setup);

// The client size the display system reports now, in pixels.
void NoteSize(int width, int height);
// The largest client size, in pixels, that the context can draw, read once
// it exists: the backend keeps the window within it where the display
// system lets it, and a size that arrives beyond it anyway (no window
// manager, one that ignores the hints, another client resizing the window)
// is neither reshaped to nor painted, since the rasteriser cannot take it.
// It belongs to the context: noted when the window opens, kept by
// BeginWindowEvents, forgotten by EndWindowEvents. No limit until noted.
void NoteDrawableLimit(int width, int height);
// The drawable limit as noted, for the backend's hints to the display
// system: 0 x 0 for none.
void NotedDrawableLimit(int *width, int *height);
// Whether the window is minimised now. Display systems without that state
// (xdg-shell) never note it. A restore paints, unless the window was hidden
// meanwhile: then the damage that comes when it is shown again does.
void NoteMinimised(bool minimised);
// The window's contents need painting (uncovered, first shown, restored).
void NoteDamage(void);
// The window is unmapped: its contents are gone, and the damage that comes
// when it is shown again paints it, nothing before.
void NoteHidden(void);
// The close box, the window manager or a close signal asks the program to end.
void NoteCloseRequest(void);
// Escape, with any modifiers: destroys the window and ends the process with
// status 0 at once.
[[noreturn]] void NoteEscape(void);

// Whether a close has been asked for; the loop then stops. A close asked
// between two runs (while the window opens) ends the next run.
bool CloseRequested(void);
// Whether the noted size has not reached the resize handler yet, so a burst
// of size changes may still be arriving. (Not while minimised or beyond the
// drawable limit: that size is not delivered.)
bool SizeChangePending(void);
// Whether the window is minimised, as last noted.
bool Minimised(void);
// Whether the window is hidden: not shown yet, or unmapped since its last
// damage note, so that nothing paints before the next one.
bool Hidden(void);
// The client size as last noted.
void NotedSize(int *width, int *height);

// How many times a backend lets the rest of a burst in (a round trip, a
// look at the queue) before it paints anyway. A new size seldom comes alone:
// a burst of sizes arrives over a few milliseconds, and the damage they
// cause a moment later; the bound keeps a stream of unrelated events from
// holding the paint back.
constexpr int kBurstChecks = 100;

// Acts on everything noted since the last settle: tells the resize handler
// a new size, then paints if the window needs it. Does nothing once a close
// has been asked for.
void SettleWindowEvents(void);

// Ends the run: no handler is called again until the next BeginWindowEvents.
void EndWindowEvents(void);
