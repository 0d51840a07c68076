// The web backend's event loop. The page's listeners only record what
// happened and wake the loop; the loop, which truly waits (Asyncify) and so
// lets main go on when it returns, turns the records into notes for the
// event policy (window_events.h) and settles. While nothing happens it
// waits on a promise: no timer, no animation frame.
#include "toolkit/backend/window_events.h"
#include "toolkit/web/web.h"
#include "webgl/web_gl.h"

#include <emscripten.h>

// What the records say, for TakePageRecords.
constexpr int kHidden = 1;
constexpr int kEscape = 2;
constexpr int kClose = 4;
constexpr int kRestored = 8;

// Listens to the page: the canvas's size in the layout and the ratio of
// device pixels to CSS pixels (the buffer follows both), the page hidden or
// shown, Escape, the close box and the context lost and restored.
EM_JS(void, WatchPage, (), {
    var page = Module["page"];
    var canvas = page.canvas;
    page.pending = false;
    page.wake = null;
    page.hidden = document.hidden;
    page.escape = page.closeAsked = page.restored = false;
    var wake = function()
    {
        page.pending = true;
        var go = page.wake;
        page.wake = null;
        if (go)
            go();
    };
    // The buffer is the layout's size times the ratio, rounded, within 1
    // pixel and what the GL can draw.
    var measure = function()
    {
        var ratio = window.devicePixelRatio || 1;
        var box = canvas.getBoundingClientRect();
        var width = Math.min(page.limit[0], Math.max(1, Math.round(box.width * ratio)));
        var height = Math.min(page.limit[1], Math.max(1, Math.round(box.height * ratio)));
        if (width == canvas.width && height == canvas.height)
            return;
        canvas.width = width;
        canvas.height = height;
        wake();
    };
    // Watching the box in device pixels, where the browser offers it, brings
    // a change of ratio too.
    page.observer = new ResizeObserver(measure);
    try {
        page.observer.observe(canvas, {box : "device-pixel-content-box"});
    } catch (error) {
        page.observer.observe(canvas);
    }
    // A zoom or a move to a screen of another density changes the ratio
    // alone; each query answers for one ratio, so a new one follows.
    var watchRatio = function()
    {
        var query = window.matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
        var changed = function()
        {
            page.forgetRatio();
            watchRatio();
            measure();
        };
        query.addEventListener("change", changed);
        page.forgetRatio = function()
        {
            query.removeEventListener("change", changed);
        };
    };
    watchRatio();
    // A hidden page lays nothing out, so a size given meanwhile reaches the
    // observer only after the page is shown: it is read at once instead, for
    // one reshape with it, not one with the old size first.
    page.onVisibility = function()
    {
        page.hidden = document.hidden;
        if (!page.hidden)
            measure();
        wake();
    };
    page.onKey = function(event)
    {
        if (event.key == "Escape") {
            page.escape = true;
            wake();
        }
    };
    page.onClose = function()
    {
        page.closeAsked = true;
        wake();
    };
    // Without preventDefault the browser would never restore it.
    page.onLost = function(event)
    {
        event.preventDefault();
    };
    page.onRestored = function()
    {
        page.restored = true;
        wake();
    };
    document.addEventListener("visibilitychange", page.onVisibility);
    window.addEventListener("keydown", page.onKey);
    page.close.addEventListener("click", page.onClose);
    canvas.addEventListener("webglcontextlost", page.onLost);
    canvas.addEventListener("webglcontextrestored", page.onRestored);
    page.watching = true;
});

EM_JS(void, StopWatchingPage, (), {
    var page = Module["page"];
    if (!page || !page.watching)
        return;
    page.watching = false;
    page.observer.disconnect();
    page.forgetRatio();
    document.removeEventListener("visibilitychange", page.onVisibility);
    window.removeEventListener("keydown", page.onKey);
    page.close.removeEventListener("click", page.onClose);
    page.canvas.removeEventListener("webglcontextlost", page.onLost);
    page.canvas.removeEventListener("webglcontextrestored", page.onRestored);
    var go = page.wake;
    page.wake = null;
    if (go)
        go();
});

// What has happened since the last call, as kHidden | kEscape | ...; the
// one-off records are cleared.
EM_JS(int, TakePageRecords, (), {
    var page = Module["page"];
    var records = (page.hidden ? 1 : 0) | (page.escape ? 2 : 0) | (page.closeAsked ? 4 : 0) |
                  (page.restored ? 8 : 0);
    page.escape = page.restored = false;
    return records;
});

// Returns once something has been recorded: at once if it already has.
EM_ASYNC_JS(void, WaitForPage, (), {
    var page = Module["page"];
    if (!page.pending)
        await new Promise(function(resolve) { page.wake = resolve; });
    page.pending = false;
});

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
    WatchPage();
    for (;;) {
        NoteRecords(TakePageRecords());
        if (CloseRequested())
            break;
        SettleWindowEvents();
        WaitForPage();
    }
    EndWindowEvents();
    CloseWebWindow();
}
