// The web backend's window: a frame in the page, titled and placed as
// asked, that the title bar moves and the edges and the corner grip resize
// (toolkit/web/library_web.js); its WebGL context
// (webgl/); and presenting frames, which the browser shows once
// the loop hands control back to it.
#include "toolkit/backend/context_start.h"
#include "toolkit/backend/failure_report.h"
#include "toolkit/backend/window_events.h"
#include "toolkit/web/page.h"
#include "toolkit/web/web.h"
#include "webgl/web_gl.h"

#include <emscripten.h>

static bool windowOpen;

// The words for a browser without WebGL, written by the page's script into
// what and advice: text in the WebAssembly rides in the page in
// hexadecimal, which costs twice what the same words cost in its script.
EM_JS(void, NoWebGlWords, (char *what, int whatSize, char *advice, int adviceSize), {
    stringToUTF8("cannot open the window: the browser offers no WebGL", what, whatSize);
    stringToUTF8(
        "Turn on WebGL (or the graphics acceleration it needs) in the browser's settings, " +
            "or open the page in another browser.",
        advice, adviceSize);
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
        char what[64];
        char advice[128];
        NoWebGlWords(what, sizeof what, advice, sizeof advice);
        return ReportOpenFailure(request.title, what, why, advice, LINE_AND_BOX);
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

// The layer draws straight into the canvas, which the browser shows once
// control returns to it: the loop hands it back as soon as the handlers are
// done. A single-buffered window keeps its drawing between frames
// (preserveDrawingBuffer). Waiting for the drawing to finish would only
// stall the page.
static bool PresentWebFrame(void)
{
    return windowOpen;
}

const ToolkitBackend webBackend = {OpenWebWindow, RunWebMainLoop, PresentWebFrame};
