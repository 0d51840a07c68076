// The web backend's window: a frame in the page, titled and placed as
// asked, that the edges and the corner grip resize; its WebGL context
// (webgl/); and presenting frames, which the browser shows once
// the loop hands control back to it.
#include "toolkit/backend/context_start.h"
#include "toolkit/backend/failure_report.h"
#include "toolkit/backend/window_events.h"
#include "toolkit/web/web.h"
#include "webgl/web_gl.h"

#include <emscripten.h>

static bool windowOpen;

// The page says when the program ends, and with which status, as a
// terminal would; emscripten calls Module.onExit with main's status.
EM_JS(void, AnnounceEnd, (const char *titleText), {
    var title = UTF8ToString(titleText);
    Module["onExit"] = function(status)
    {
        var ended = document.createElement("p");
        ended.id = "halvenor-ended";
        ended.textContent = title + " has ended (status " + status + ").";
        document.body.appendChild(ended);
    };
});

// The frame: its corner at (x, y) in the page, the canvas width x height CSS
// pixels, its buffer that times devicePixelRatio. Dragging the right edge,
// the bottom edge or the corner grip resizes the canvas, never below 1 x 1
// nor past what the GL can draw (Module.page.limit, in pixels).
EM_JS(void, MakeWebFrame, (const char *titleText, int x, int y, int width, int height), {
    var title = UTF8ToString(titleText);
    document.title = title;
    var make = function(tag, id, className)
    {
        var element = document.createElement(tag);
        if (id)
            element.id = id;
        if (className)
            element.className = className;
        return element;
    };
    var frame = make("div", "halvenor-window");
    frame.style.left = x + "px";
    frame.style.top = y + "px";
    var bar = make("div", "halvenor-title");
    bar.textContent = title;
    var close = make("button", "halvenor-close");
    close.type = "button";
    close.title = "Close";
    close.setAttribute("aria-label", "Close");
    close.textContent = "\u00d7";
    var canvas = make("canvas", "halvenor-canvas");
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
    var right = make("div", null, "halvenor-edge halvenor-edge-right");
    var bottom = make("div", null, "halvenor-edge halvenor-edge-bottom");
    var grip = make("div", "halvenor-resize");
    frame.append(bar, close, canvas, right, bottom, grip);
    document.body.appendChild(frame);

    var ratio = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, Math.round(width * ratio));
    canvas.height = Math.max(1, Math.round(height * ratio));
    var page = {title : title, frame : frame, canvas : canvas, close : close, limit : [ 1e9, 1e9 ]};
    Module["canvas"] = canvas;
    Module["page"] = page;

    var resizeBy = function(handle, alongX, alongY)
    {
        handle.addEventListener(
            "pointerdown", function(down) {
                if (down.button != 0)
                    return;
                down.preventDefault();
                handle.setPointerCapture(down.pointerId);
                var box = canvas.getBoundingClientRect();
                var fit = function(start, moved, limit)
                {
                    var largest = Math.floor(limit / (window.devicePixelRatio || 1));
                    return Math.min(largest, Math.max(1, Math.round(start + moved))) + "px";
                };
                var move = function(event)
                {
                    if (alongX)
                        canvas.style.width =
                            fit(box.width, event.clientX - down.clientX, page.limit[0]);
                    if (alongY)
                        canvas.style.height =
                            fit(box.height, event.clientY - down.clientY, page.limit[1]);
                };
                var end = function()
                {
                    handle.removeEventListener("pointermove", move);
                    handle.removeEventListener("pointerup", end);
                    handle.removeEventListener("pointercancel", end);
                };
                handle.addEventListener("pointermove", move);
                handle.addEventListener("pointerup", end);
                handle.addEventListener("pointercancel", end);
            });
    };
    resizeBy(right, true, false);
    resizeBy(bottom, false, true);
    resizeBy(grip, true, true);
});

EM_JS(void, LimitWebFrame, (int width, int height), { Module["page"].limit = [ width, height ]; });

EM_JS(void, RemoveWebFrame, (), {
    var page = Module["page"];
    if (!page)
        return;
    page.frame.remove();
    Module["page"] = null;
    Module["canvas"] = null;
});

EM_JS(void, ReadWebBufferSize, (int *width, int *height), {
    var canvas = Module["canvas"];
    HEAP32[width >> 2] = canvas ? canvas.width : 0;
    HEAP32[height >> 2] = canvas ? canvas.height : 0;
});

static bool OpenWebWindow(const WindowRequest &request)
{
    AnnounceEnd(request.title);
    MakeWebFrame(request.title, request.x, request.y, request.width, request.height);
    char why[256] = "";
    bool singleBuffered = (request.displayMode & DISPLAY_DOUBLE) == 0;
    if (!StartGlContext((request.displayMode & DISPLAY_DEPTH16) != 0, singleBuffered, why,
                        sizeof why)) {
        RemoveWebFrame();
        return ReportOpenFailure(request.title,
                                 "cannot open the window: the browser offers no WebGL", why,
                                 "Turn on WebGL (or the graphics acceleration it needs) in the "
                                 "browser's settings, or open the page in another browser.",
                                 LINE_AND_BOX);
    }
    windowOpen = true;
    // The frame grows no larger than the GL can draw, within the largest
    // frame the layer can hold.
    DrawableLimit limit = ReadDrawableLimit(LargestGlFrame(), LargestGlFrame());
    NoteDrawableLimit(limit.width, limit.height);
    LimitWebFrame(limit.width, limit.height);
    SetInitialContextState();
    return true;
}

bool WebWindowOpen(void)
{
    return windowOpen;
}

void WebBufferSize(int *width, int *height)
{
    ReadWebBufferSize(width, height);
}

void CloseWebWindow(void)
{
    if (!windowOpen)
        return;
    windowOpen = false;
    ForgetPageEvents();
    ReleaseGlContext();
    RemoveWebFrame();
}

// The layer copies its frame onto the canvas, which the browser shows once
// control returns to it: the loop hands it back as soon as the handlers are
// done. A single-buffered window keeps its drawing between frames
// (preserveDrawingBuffer). Waiting for the drawing to finish would only
// stall the page.
static bool PresentWebFrame(void)
{
    if (!windowOpen)
        return false;
    ShowGlFrame();
    return true;
}

const ToolkitBackend webBackend = {OpenWebWindow, RunWebMainLoop, PresentWebFrame};
