// The web backend's event loop. The page's listeners only record what
// happened and wake the loop; the loop, which truly waits (Asyncify) and so
// lets main go on when it returns, turns the records into notes for the
// event policy (window_events.h) and settles. While nothing happens it
// waits on a promise: no timer, no animation frame.
#include "toolkit/backend/window_events.h"
#include "toolkit/web/page.h"
#include "toolkit/web/web.h"
#include "webgl/web_gl.h"

#include <emscripten.h>

// What the records say, for TakePageRecords; the page keeps them in these
// bits, which WatchPage and TakePageRecords hand it.
enum PageRecord { kHidden = 1, kEscape = 2, kClose = 4, kRestored = 8 };

// Returns once something has been recorded: at once if it already has.
// (Asyncify takes an EM_ASYNC_JS for a call that waits without a list of
// them in the link.)
EM_ASYNC_JS(void, WaitForPage, (), { await NextPageRecord(); });

void ForgetPageEvents(void)
{
    StopWatchingPage();
}

static void NoteRecords(int records)
{
    int width = 0, height = 0;
    WebBufferSize(&width, &height);
    NoteSize(width, height);
    NoteMinimised((records & kHidden) != 0);
    if (records & kRestored) {
        RestoreGlContext();
        NoteDamage();
    }
    if (records & kClose)
        NoteCloseRequest();
    if (records & kEscape)
        NoteEscape();
}

void RunWebMainLoop(ResizeHandler resize, DisplayHandler display)
{
    if (!WebWindowOpen())
        return;
    int width = 0, height = 0;
    WebBufferSize(&width, &height);
    // A new buffer size clears the canvas, so it always needs a paint.
    BeginWindowEvents({resize, display, width, height, true, CloseWebWindow});
    // The frame goes around the canvas and the page is watched once the
    // first frame is drawn, in the same turn of the page, so the browser
    // shows them together: made first, they would cost that frame time, and
    // nothing the listeners record can happen before the loop first waits.
    bool watching = false;
    for (;;) {
        NoteRecords(TakePageRecords(kHidden, kClose));
        if (CloseRequested())
            break;
        SettleWindowEvents();
        if (!watching)
            WatchPage(kEscape, kClose, kRestored);
        watching = true;
        WaitForPage();
    }
    EndWindowEvents();
    CloseWebWindow();
}
