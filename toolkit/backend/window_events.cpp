#include "toolkit/backend/window_events.h"

#include <cstdlib>

// What this run of the loop has been told and what the handlers have seen.
// One struct, so that a new run starts from a clean copy.
struct WindowEventsState {
    WindowEventsSetup setup;
    bool running;
    int notedWidth, notedHeight;
    bool minimised;
    bool damaged;
    bool closeRequested;
    int deliveredWidth, deliveredHeight; // -1 before the first reshape
};

static WindowEventsState state;

void BeginWindowEvents(const WindowEventsSetup &setup)
{
    state = {};
    state.setup = setup;
    state.running = true;
    state.notedWidth = setup.width;
    state.notedHeight = setup.height;
    state.damaged = setup.shownAtStart;
    state.deliveredWidth = state.deliveredHeight = -1;
}

void NoteSize(int width, int height)
{
    state.notedWidth = width;
    state.notedHeight = height;
}

void NoteMinimised(bool minimised)
{
    state.minimised = minimised;
}

void NoteDamage(void)
{
    state.damaged = true;
}

void NoteHidden(void)
{
    state.damaged = false;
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
    return !state.minimised &&
           (state.notedWidth != state.deliveredWidth || state.notedHeight != state.deliveredHeight);
}

bool Minimised(void)
{
    return state.minimised;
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
}
