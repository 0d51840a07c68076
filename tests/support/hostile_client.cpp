#include "tests/support/hostile_client.h"

#include <X11/Xlib.h>

void DestroyForeignWindow(Display *display, Window window)
{
    XDestroyWindow(display, window);
    XSync(display, False);
}

void MoveWindow(Display *display, Window window, int x, int y)
{
    XMoveWindow(display, window, x, y);
    XSync(display, False);
}

Window TakeIntoNewParent(Display *display, Window window, bool keepOnLeave)
{
    Window parent =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 400, 400, 0, 0, 0);
    XMapWindow(display, parent);
    if (keepOnLeave)
        XAddToSaveSet(display, window);
    XReparentWindow(display, window, parent, 10, 10);
    XSync(display, False);
    return parent;
}

void SendSyntheticEvent(Display *display, Window window, SyntheticEvent kind, int width, int height)
{
    XEvent event = {};
    if (kind == kSyntheticConfigure) {
        event.xconfigure.type = ConfigureNotify;
        event.xconfigure.event = window;
        event.xconfigure.window = window;
        event.xconfigure.width = width;
        event.xconfigure.height = height;
    } else if (kind == kSyntheticDestroy) {
        event.xdestroywindow.type = DestroyNotify;
        event.xdestroywindow.event = window;
        event.xdestroywindow.window = window;
    } else {
        event.xunmap.type = UnmapNotify;
        event.xunmap.event = window;
        event.xunmap.window = window;
    }
    // To the window's creator alone: the window manager would believe a
    // made-up DestroyNotify or UnmapNotify and let go of the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XEvent expose = {};
    expose.xexpose.type = Expose;
    expose.xexpose.window = window;
    expose.xexpose.width = 250;
    expose.xexpose.height = 250;
    XSendEvent(display, window, False, NoEventMask, &expose);
    XSync(display, False);
}

void SendClientMessage(Display *display, Window window, int format, const char *type,
                       const char *data0, bool aboutItself)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = aboutItself ? window : DefaultRootWindow(display);
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = format;
    // The union's bytes go out as they lie, so in any format the receiver
    // finds the atom where a 32-bit message carries it.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, data0, False));
    // Sent to the window's creator alone, as a client message to a window is.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}
