// The X11 backend's event loop: translates the window's events into notes
// for the event policy (window_events.h), and sleeps on the connection and
// the close-signal pipe (close_signals.h) whenever nothing has arrived.
#include "toolkit/backend/close_signals.h"
#include "toolkit/backend/window_events.h"
#include "toolkit/x11/x11.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

static const X11Window *shown;

// What only X11 needs to remember between events.
struct X11LoopState {
    bool wmStateChanged, netWmStateChanged; // to be read again
    bool iconicState;                       // WM_STATE says Iconic
    bool hiddenState;                       // _NET_WM_STATE holds _NET_WM_STATE_HIDDEN
    bool destroyed;                         // another client destroyed the window
};
static X11LoopState loop;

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
static void NoteMinimisedState(void)
{
    if (loop.wmStateChanged)
        loop.iconicState =
            PropertyHolds(shown->atoms[kWmState], shown->atoms[kWmState], IconicState, 1);
    if (loop.netWmStateChanged)
        loop.hiddenState = PropertyHolds(shown->atoms[kNetWmState], XA_ATOM,
                                         static_cast<long>(shown->atoms[kNetWmStateHidden]), 64);
    loop.wmStateChanged = loop.netWmStateChanged = false;

    // (A manager that kept the window mapped while minimised sends no Expose
    // on restore; the policy knows whether it was unmapped.)
    NoteMinimised(loop.iconicState || loop.hiddenState);
}

// Anyone may send the window a client message. Only WM_DELETE_WINDOW in
// WM_PROTOCOLS, for this window, as 32-bit items closes it: of another
// format, data.l[0] is bytes that may only happen to match the atom.
static bool IsDeleteRequest(const XClientMessageEvent &message)
{
    return message.window == shown->window && message.format == 32 &&
           message.message_type == shown->atoms[kWmProtocols] &&
           static_cast<Atom>(message.data.l[0]) == shown->atoms[kWmDeleteWindow];
}

static void HandleEvent(XEvent &event)
{
    // Any client may send the window a made-up event. One about its
    // structure is not the server's word: a synthetic ConfigureNotify
    // carries a position at most, never a size (ICCCM 4.1.5), and a
    // synthetic DestroyNotify or UnmapNotify says nothing of the window.
    if (event.xany.send_event &&
        (event.type == ConfigureNotify || event.type == DestroyNotify || event.type == UnmapNotify))
        return;
    switch (event.type) {
    case ConfigureNotify:
        // No paint is asked here: a resize makes the server forget the
        // window's contents and send an Expose, sometimes a moment later
        // (when the manager resizes its frame next).
        NoteX11Configure(event.xconfigure);
        NoteSize(event.xconfigure.width, event.xconfigure.height);
        break;
    case Expose:
        if (event.xexpose.count == 0)
            NoteDamage();
        break;
    case UnmapNotify:
        // Unmapping loses the window's contents, and the server sends an
        // Expose once it is viewable again: that event paints it.
        NoteHidden();
        break;
    case PropertyNotify:
        loop.wmStateChanged = loop.wmStateChanged || event.xproperty.atom == shown->atoms[kWmState];
        loop.netWmStateChanged =
            loop.netWmStateChanged || event.xproperty.atom == shown->atoms[kNetWmState];
        break;
    case KeyPress:
        // Column 0 is the unshifted key, so any modifiers count.
        if (XLookupKeysym(&event.xkey, 0) == XK_Escape)
            NoteEscape();
        break;
    case ClientMessage:
        if (IsDeleteRequest(event.xclient))
            NoteCloseRequest();
        break;
    case DestroyNotify:
        // Directly, or with a parent another client had put it in: either
        // way it is gone, and the loop must end without asking anything of
        // it.
        if (event.xdestroywindow.window == shown->window) {
            loop.destroyed = true;
            NoteCloseRequest();
        }
        break;
    case MappingNotify:
        // Keeps XLookupKeysym right after the keyboard layout changes.
        XRefreshKeyboardMapping(&event.xmapping);
        break;
    default:
        break;
    }
}

static void HandleQueuedEvents(void)
{
    while (!CloseRequested() && XPending(shown->display)) {
        XEvent event;
        XNextEvent(shown->display, &event);
        HandleEvent(event);
    }
}

// Managers resize the client and then its frame, which exposes the part the
// old frame clipped. Round trips let the rest of the burst in until one
// brings nothing new, so that only the final size is painted, once.
static void AwaitRestOfResize(void)
{
    for (int trip = 0; trip < kBurstChecks && !CloseRequested(); ++trip) {
        XSync(shown->display, False);
        if (!XPending(shown->display))
            return;
        HandleQueuedEvents();
    }
}

void RunX11MainLoop(ResizeHandler resize, DisplayHandler display)
{
    shown = CurrentX11Window();
    if (!shown)
        return;
    loop = {};
    // The first reshape uses the size the window was made with; should the
    // manager have chosen another, its ConfigureNotify corrects it. The
    // first paint comes with the first Expose.
    BeginWindowEvents({resize, display, shown->width, shown->height, false, CloseX11Window});
    CatchCloseSignals();

    SettleWindowEvents();
    while (!CloseRequested()) {
        HandleQueuedEvents();
        // (While minimised the handler sees 0 x 0 whatever the size, and
        // nothing is painted, so there is nothing to wait for.)
        if (SizeChangePending())
            AwaitRestOfResize();
        if (CloseRequested())
            break;
        NoteMinimisedState();
        // The settle paints once the first Expose has come.
        if (!Hidden())
            FitX11ContextToWindow();
        SettleWindowEvents();
        // Painting may have brought events in; sleep only when none waits.
        // (XPending also sends what the handlers asked of the server.)
        if (!XPending(shown->display)) {
            SayRefusedRequests();
            AwaitConnectionOrCloseSignal(ConnectionNumber(shown->display));
        }
    }

    ReleaseCloseSignals();
    EndWindowEvents();
    shown = nullptr;
    if (loop.destroyed)
        EndWithDestroyedX11Window();
    SayRefusedRequests();
    CloseX11Window();
}
