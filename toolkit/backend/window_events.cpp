#include "toolkit/backend/window_events.h"

#include <cstdlib>

// What this run of the loop has been told and what the handlers have seen.
// One struct, so that a new run starts from a clean copy.
struct WindowEventsState {
    WindowEventsSetup setup;
    bool running;
    int notedWidth, notedHeight;
    bool minimised;
    bool hidden;
    bool damaged;
    bool closeRequested;
    int deliveredWidth, deliveredHeight; // -1 before the first reshape
};

static WindowEventsState state;
// The context's, not the run's: it outlives BeginWindowEvents. 0 for none.
static int limitWidth, limitHeight;

void BeginWindowEvents(const WindowEventsSetup &setup)
{
    bool closeRequested = state.closeRequested; // noted while the window opened
    state = {};
    state.setup = setup;
    state.running = true;
    state.closeRequested = closeRequested;
    state.notedWidth = setup.width;
    state.notedHeight = setup.height;
    // (Where resizes damage, the first reshape damages the window too.)
    state.hidden = !setup.resizeDamages;
    state.deliveredWidth = state.deliveredHeight = -1;
}

void NoteSize(int width, int height)
{
    state.notedWidth = width;
    state.notedHeight = height;
}

void NoteDrawableLimit(int width, int height)
{
    limitWidth = width > 0 ? width : 0;
    limitHeight = height > 0 ? height : 0;
}

void NotedDrawableLimit(int *width, int *height)
{
    *width = limitWidth;
    *height = limitHeight;
}

// Whether the noted size is one the context cannot draw (0 x 0 while
// minimised always can).
static bool BeyondDrawableLimit(void)
{
    return !state.minimised && ((limitWidth > 0 && state.notedWidth > limitWidth) ||
                                (limitHeight > 0 && state.notedHeight > limitHeight));
}

void NoteMinimised(bool minimised)
{
    // Restored while it stayed shown: nothing else will report the damage.
    if (state.minimised && !minimised && !state.hidden)
        state.damaged = true;
    state.minimised = minimised;
}

void NoteDamage(void)
{
    state.damaged = true;
    state.hidden = false;
}

void NoteHidden(void)
{
    state.damaged = false;
    state.hidden = true;
}

void NoteCloseRequest(void)
{
    state.closeRequested = true;
}

void NoteEscape(void)
{
    if (state.setup.closeWindow)
        state.setup.closeWindow();
    std::exit(0);
}

bool CloseRequested(void)
{
    return state.closeRequested;
}

bool SizeChangePending(void)
{
    return !state.minimised && !BeyondDrawableLimit() &&
           (state.notedWidth != state.deliveredWidth || state.notedHeight != state.deliveredHeight);
}

bool Minimised(void)
{
    return state.minimised;
}

bool Hidden(void)
{
    return state.hidden;
}

void NotedSize(int *width, int *height)
{
    *width = state.notedWidth;
    *height = state.notedHeight;
}

// Tells the resize handler the size the notes leave (0 x 0 while
// minimised), once per distinct size.
static void DeliverSize(void)
{
    int width = state.minimised ? 0 : state.notedWidth;
    int height = state.minimised ? 0 : state.notedHeight;
    if (width == state.deliveredWidth && height == state.deliveredHeight)
        return;
    state.deliveredWidth = width;
    state.deliveredHeight = height;
    if (state.setup.resize)
        state.setup.resize(width, height);
    if (state.setup.resizeDamages)
        state.damaged = true;
}

void SettleWindowEvents(void)
{
    if (!state.running || state.closeRequested)
        return;
    // The handlers wait, and damage stays owed. The size that comes back
    // within the limit is reshaped even if it is the one delivered before,
    // so the program's view and the drawable agree again.
    if (BeyondDrawableLimit()) {
        state.deliveredWidth = state.deliveredHeight = -1;
        return;
    }
    DeliverSize();
    if (state.damaged && !state.minimised) {
        state.damaged = false;
        if (state.setup.display)
            state.setup.display();
    }
}

void EndWindowEvents(void)
{
    state = {};
    limitWidth = limitHeight = 0;
}
