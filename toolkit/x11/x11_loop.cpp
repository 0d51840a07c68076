// The X11 backend's event loop: turns the window's events into calls of the
// two handlers, and sleeps in poll() whenever nothing has arrived.
//
// Events only record what they say; once the queue is empty the loop acts
// on the result, so a burst of changes gives one reshape per distinct size
// and a single paint.
#include "toolkit/x11/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

static const X11Window *shown;
static ResizeHandler resizeHandler;
static DisplayHandler displayHandler;

// What the events have said so far.
static int latestWidth, latestHeight;
static bool wmStateChanged, netWmStateChanged; // to be read again
static bool iconicState;                       // WM_STATE says Iconic
static bool hiddenState;                       // _NET_WM_STATE holds _NET_WM_STATE_HIDDEN
// Unmapping loses the window's contents, and the server sends an Expose
// once it is viewable again: that event paints it, nothing before.
static bool exposeOwed;
static bool repaintPending;
static bool closeRequested;

// What the handlers have been told.
static int deliveredWidth, deliveredHeight;
static bool minimised;

// SIGINT and SIGTERM write a byte here. A signal may land on any thread
// (Mesa's renderer starts its own), so the handler does nothing else.
static int signalPipe[2] = {-1, -1};
static struct sigaction previousInterrupt, previousTerminate;

static void NoteCloseSignal(int)
{
    int savedErrno = errno;
    char byte = 1;
    ssize_t written = write(signalPipe[1], &byte, 1);
    (void)written; // a full pipe already says the same
    errno = savedErrno;
}

static void CatchCloseSignals(void)
{
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // without it the signals keep their default, ending the process
    struct sigaction action = {};
    action.sa_handler = NoteCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInterrupt);
    sigaction(SIGTERM, &action, &previousTerminate);
}

static void ReleaseCloseSignals(void)
{
    if (signalPipe[0] < 0)
        return;
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
    close(signalPipe[0]);
    close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

// Whether the window's property holds value among its first maxItems
// 32-bit items; false when it is absent or of another type.
static bool PropertyHolds(Atom property, Atom type, long value, long maxItems)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    bool holds = false;
    if (XGetWindowProperty(shown->display, shown->window, property, 0, maxItems, False, type,
                           &actualType, &format, &count, &after, &data) == Success &&
        data && actualType == type && format == 32) {
        const long *items = reinterpret_cast<const long *>(data);
        for (unsigned long i = 0; i < count && !holds; ++i)
            holds = items[i] == value;
    }
    if (data)
        XFree(data);
    return holds;
}

// Managers minimise differently: most unmap the window and set WM_STATE to
// Iconic, some keep it mapped and only add _NET_WM_STATE_HIDDEN. Either
// property says so; without a manager neither ever changes. Each is read
// once after a burst of changes to it.
static void ReadMinimisedState(void)
{
    if (wmStateChanged)
        iconicState = PropertyHolds(shown->wmState, shown->wmState, IconicState, 1);
    if (netWmStateChanged)
        hiddenState = PropertyHolds(shown->netWmState, XA_ATOM,
                                    static_cast<long>(shown->netWmStateHidden), 64);
    wmStateChanged = netWmStateChanged = false;
}

static void HandleEvent(XEvent &event)
{
    switch (event.type) {
    case ConfigureNotify:
        latestWidth = event.xconfigure.width;
        latestHeight = event.xconfigure.height;
        break;
    case Expose:
        if (event.xexpose.count == 0) {
            repaintPending = true;
            exposeOwed = false;
        }
        break;
    case UnmapNotify:
        exposeOwed = true;
        repaintPending = false;
        break;
    case PropertyNotify:
        wmStateChanged = wmStateChanged || event.xproperty.atom == shown->wmState;
        netWmStateChanged = netWmStateChanged || event.xproperty.atom == shown->netWmState;
        break;
    case KeyPress:
        // Column 0 is the unshifted key, so any modifiers count.
        if (XLookupKeysym(&event.xkey, 0) == XK_Escape) {
            CloseX11Window();
            std::exit(0);
        }
        break;
    case ClientMessage:
        if (event.xclient.message_type == shown->wmProtocols &&
            static_cast<Atom>(event.xclient.data.l[0]) == shown->wmDeleteWindow)
            closeRequested = true;
        break;
    case MappingNotify:
        // Keeps XLookupKeysym right after the keyboard layout changes.
        XRefreshKeyboardMapping(&event.xmapping);
        break;
    default:
        break;
    }
}

// Tells the resize handler the size the events leave (0 x 0 while
// minimised), once per distinct size. The new size needs a new frame, but
// no paint is asked here: a resize makes the server forget the window's
// contents and send an Expose, sometimes a moment after the ConfigureNotify
// (when the manager resizes its frame next), and painting at once as well
// would paint twice.
static void DeliverSize(void)
{
    int width = minimised ? 0 : latestWidth;
    int height = minimised ? 0 : latestHeight;
    if (width == deliveredWidth && height == deliveredHeight)
        return;
    deliveredWidth = width;
    deliveredHeight = height;
    if (resizeHandler)
        resizeHandler(width, height);
}

// Acts on what the queued events said, now that none is left.
static void Settle(void)
{
    bool wasMinimised = minimised;
    ReadMinimisedState();
    minimised = iconicState || hiddenState;
    DeliverSize();
    // A manager that kept the window mapped while minimised sends no Expose
    // on restore, so the restore itself paints; after an unmap the Expose
    // that comes with the map does.
    if (wasMinimised && !minimised && !exposeOwed)
        repaintPending = true;
    if (repaintPending && !minimised) {
        repaintPending = false;
        if (displayHandler)
            displayHandler();
    }
}

static void HandleQueuedEvents(void)
{
    while (!closeRequested && XPending(shown->display)) {
        XEvent event;
        XNextEvent(shown->display, &event);
        HandleEvent(event);
    }
}

// A new size seldom comes alone: a burst of size changes arrives over a few
// milliseconds, and managers resize the client and then its frame, which
// exposes the part the old frame clipped. Round trips let the rest in until
// one brings nothing new, so that only the final size is painted, once. The
// bound keeps a stream of unrelated events from holding the paint back.
static void AwaitRestOfResize(void)
{
    for (int trip = 0; trip < 100 && !closeRequested; ++trip) {
        XSync(shown->display, False);
        if (!XPending(shown->display))
            return;
        HandleQueuedEvents();
    }
}

// Sleeps until the server sends something or a close signal arrives.
static void WaitForActivity(void)
{
    pollfd sources[2] = {{ConnectionNumber(shown->display), POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
    if (poll(sources, 2, -1) > 0 && (sources[1].revents & POLLIN))
        closeRequested = true;
}

void RunX11MainLoop(ResizeHandler resize, DisplayHandler display)
{
    shown = CurrentX11Window();
    if (!shown)
        return;
    resizeHandler = resize;
    displayHandler = display;
    // The first reshape uses the size the window was made with; should the
    // manager have chosen another, its ConfigureNotify corrects it.
    latestWidth = shown->width;
    latestHeight = shown->height;
    deliveredWidth = deliveredHeight = -1;
    wmStateChanged = netWmStateChanged = false;
    iconicState = hiddenState = minimised = false;
    exposeOwed = true; // not shown yet: the first paint comes with the first Expose
    repaintPending = closeRequested = false;
    CatchCloseSignals();

    Settle();
    while (!closeRequested) {
        HandleQueuedEvents();
        // (While minimised the handler sees 0 x 0 whatever the size, and
        // nothing is painted, so there is nothing to wait for.)
        if (!minimised && (latestWidth != deliveredWidth || latestHeight != deliveredHeight))
            AwaitRestOfResize();
        if (closeRequested)
            break;
        Settle();
        // Painting may have brought events in; sleep only when none waits.
        // (XPending also sends what the handlers asked of the server.)
        if (!XPending(shown->display))
            WaitForActivity();
    }

    ReleaseCloseSignals();
    CloseX11Window();
    shown = nullptr;
    resizeHandler = nullptr;
    displayHandler = nullptr;
}
