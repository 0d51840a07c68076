/*
 * Finds a program's window on an X display, reads its state and acts on it from the outside,
 * through a connection of the test's own. Opening the connection also installs the error handler
 * that the other functions count on, since the window may vanish between two requests.
 * WaitForWindow turns a title into the window id that the rest take. Actions go out as plain Xlib
 * requests, as client messages to the window manager, or as XTest input. Several of them only
 * flush, so a caller that needs the result must wait for it.
 */
#include "tests/support/x_session.h"
#include "tests/support/waiting.h"
#include "tests/support/window_property.h"

#include <X11/Xlib.h>

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

std::string TestDisplayName()
{
    const char *state = std::getenv("HALVENOR_X_STATE");
    if (!state)
        return "";
    std::ifstream file(state);
    // The first line that starts with the key wins: "display=:99" gives ":99", the text after its
    // 8 characters. An unset variable, an unreadable file or a missing line all give an empty
    // name.
    for (std::string line; std::getline(file, line);)
        if (line.rfind("display=", 0) == 0)
            return line.substr(8);
    return "";
}

// Windows come and go while the tests look at them; a request about one
// that just went away is no failure of the test.
static int IgnoreError(Display *, XErrorEvent *)
{
    // Xlib's default handler would end the whole test process. With this one, the failed call
    // reports through its own return value, which is why the callers check for zero or null.
    return 0;
}

Display *OpenNamedDisplay(const std::string &name)
{
    // The handler belongs to the process, not to one connection, so it covers every display opened
    // here.
    XSetErrorHandler(IgnoreError);
    // An empty name must not reach XOpenDisplay, which would fall back to DISPLAY and might
    // connect to the developer's own desktop.
    return name.empty() ? nullptr : XOpenDisplay(name.c_str());
}

Display *OpenTestDisplay()
{
    XSetErrorHandler(IgnoreError);
    std::string name = TestDisplayName();
    Display *display = name.empty() ? nullptr : XOpenDisplay(name.c_str());
    if (!display)
        std::fprintf(stderr, "no test display: run the tests through ctest\n");
    return display;
}

void CloseTestDisplay(Display *display)
{
    if (display)
        XCloseDisplay(display);
}

void SyncDisplay(Display *display)
{
    // False keeps the events that arrived in the queue; True would discard them.
    XSync(display, False);
}

// The UTF-8 title that current clients set, else the old Latin-1 WM_NAME.
std::string WindowTitle(Display *display, Window window)
{
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    std::string title;
    // The length counts 32-bit units, so at most 4096 bytes of title are read. A property of
    // another type also returns Success, but with no items, hence the check of type before the
    // data is used.
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data && type == utf8) {
        title.assign(reinterpret_cast<char *>(data), count);
    } else {
        char *name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    if (data)
        XFree(data);
    return title;
}

// Searches depth first, because a manager that frames windows makes the client a child of its
// frame and no longer of the root. A window that vanishes during the walk merely ends its own
// branch with None.
static Window FindByTitle(Display *display, Window parent, const char *title)
{
    Window root, parentOut, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return None;
    Window found = None;
    for (unsigned i = 0; i < count && found == None; ++i) {
        if (WindowTitle(display, children[i]) == title && WindowIsViewable(display, children[i]))
            found = children[i];
        else
            found = FindByTitle(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

Window WaitForWindow(Display *display, const char *title, int timeoutMs)
{
    Window window = None;
    // Each attempt walks the tree anew and stores its result, so after a timeout the last attempt
    // has left None in window.
    WaitUntil(
        [&] {
            window = FindByTitle(display, DefaultRootWindow(display), title);
            return window != None;
        },
        timeoutMs);
    return window;
}

bool WindowIsViewable(Display *display, Window window)
{
    XWindowAttributes attributes;
    // IsViewable requires that the window and all its ancestors are mapped; a mapped client inside
    // an unmapped frame does not count. For a window that is gone the call returns 0, and so does
    // this function.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

static bool ClientListHolds(Display *display, Window window)
{
    std::vector<long> clients =
        ReadWindowProperty(display, DefaultRootWindow(display), "_NET_CLIENT_LIST").items;
    return std::find(clients.begin(), clients.end(), static_cast<long>(window)) != clients.end();
}

void WaitUntilUnmanaged(Display *display, Window window, int timeoutMs)
{
    // None means that no window was ever found, so there is nothing to wait for.
    if (window != None)
        WaitUntil([&] { return !ClientListHolds(display, window); }, timeoutMs);
}

static bool IsIconic(Display *display, Window window)
{
    // The first item of WM_STATE is the state itself. A window without the property counts as not
    // minimised.
    std::vector<long> state = ReadWindowProperty(display, window, "WM_STATE").items;
    return !state.empty() && state[0] == IconicState;
}

bool WaitForMinimised(Display *display, Window window, int timeoutMs)
{
    return WaitUntil([&] { return IsIconic(display, window); }, timeoutMs);
}

Geometry ClientGeometry(Display *display, Window window)
{
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    Window child;
    // The attributes' own x and y are relative to the parent, which may be the manager's frame.
    // Translating the window's point (0, 0) gives its place on the root instead.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

void FrameCorner(Display *display, Window window, int *x, int *y)
{
    Geometry client = ClientGeometry(display, window);
    std::vector<long> extents = ReadWindowProperty(display, window, "_NET_FRAME_EXTENTS").items;
    // The extents come in the order left, right, top, bottom, so the top is item 2. A client at
    // (105, 130) with extents 5, 5, 30, 5 has its frame corner at (100, 100). Without the property
    // the client's own corner is the answer.
    long left = extents.size() == 4 ? extents[0] : 0;
    long top = extents.size() == 4 ? extents[2] : 0;
    *x = client.x - static_cast<int>(left);
    *y = client.y - static_cast<int>(top);
}

Image CaptureWindow(Display *display, Window window)
{
    XSync(display, False);
    Geometry client = ClientGeometry(display, window);
    Image image;
    XImage *shot =
        XGetImage(display, window, 0, 0, client.width, client.height, AllPlanes, ZPixmap);
    // XGetImage fails for a window that is not viewable or reaches beyond the screen; the caller
    // then gets a default Image.
    if (!shot)
        return image;
    image.width = client.width;
    image.height = client.height;
    for (int y = 0; y < client.height; ++y)
        for (int x = 0; x < client.width; ++x) {
            // Pixels are stored row by row from the top, three bytes each. The fixed shifts
            // require a visual with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7:
            // 0x336699 becomes 0x33, 0x66, 0x99.
            unsigned long pixel = XGetPixel(shot, x, y);
            image.rgb.push_back(static_cast<std::uint8_t>((pixel & shot->red_mask) >> 16));
            image.rgb.push_back(static_cast<std::uint8_t>((pixel & shot->green_mask) >> 8));
            image.rgb.push_back(static_cast<std::uint8_t>(pixel & shot->blue_mask));
        }
    XDestroyImage(shot);
    return image;
}

Pixel WindowPixel(Display *display, Window window, int x, int y)
{
    XImage *shot = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    // Real channels lie between 0 and 255, so -1 cannot be mistaken for a colour.
    if (!shot)
        return {-1, -1, -1};
    unsigned long pixel = XGetPixel(shot, 0, 0);
    Pixel result = {static_cast<int>((pixel & shot->red_mask) >> 16),
                    static_cast<int>((pixel & shot->green_mask) >> 8),
                    static_cast<int>(pixel & shot->blue_mask)};
    XDestroyImage(shot);
    return result;
}

void ResizeWindow(Display *display, Window window, int width, int height)
{
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // The flush only sends the request. The manager may apply it later or choose another size, so
    // wait for the size before relying on it.
    XFlush(display);
}

void MinimiseWindow(Display *display, Window window)
{
    XIconifyWindow(display, window, DefaultScreen(display));
    XFlush(display);
}

// A request about the window to the window manager, as pagers send them.
static void SendToManager(Display *display, Window window, const char *message, long data0,
                          long data1, long data2 = 0, long data3 = 0)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, message, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = data0;
    event.xclient.data.l[1] = data1;
    event.xclient.data.l[2] = data2;
    event.xclient.data.l[3] = data3;
    // The event goes to the root window with these two masks because the manager is the client
    // that selects them there; sent to the window itself, it would reach the program instead.
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

void RestoreWindow(Display *display, Window window)
{
    // As a taskbar does: activate the window, which deiconifies it.
    SendToManager(display, window, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
}

void MaximiseWindow(Display *display, Window window, bool maximise)
{
    long vertical = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    long horizontal =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    // Add or remove both states; 2 says a pager asks.
    SendToManager(display, window, "_NET_WM_STATE", maximise ? 1 : 0, vertical, horizontal, 2);
}

void CloseWindowByManager(Display *display, Window window)
{
    // This message takes the time first and the source second, the reverse of _NET_ACTIVE_WINDOW;
    // 2 again stands for a pager.
    SendToManager(display, window, "_NET_CLOSE_WINDOW", CurrentTime, 2);
}

bool CoverAndUncover(Display *display, Window window)
{
    // This connection's own interest in the window: the server reports an
    // exposure to every client that asks, so this sees what the program sees.
    XSelectInput(display, window, ExposureMask);
    Geometry client = ClientGeometry(display, window);
    XSetWindowAttributes attributes = {};
    // Override-redirect keeps the manager from framing or moving the cover, so it lies exactly
    // over the client area.
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
    Window cover = XCreateWindow(
        display, DefaultRootWindow(display), client.x, client.y,
        static_cast<unsigned>(client.width), static_cast<unsigned>(client.height), 0,
        CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    Pause(100);
    XDestroyWindow(display, cover);
    // After this round trip the server has handled the removal, and the exposures it caused are in
    // the local queue for the check below.
    XSync(display, False);
    bool exposed = false;
    XEvent event;
    // Takes out all queued exposures rather than stopping at the first, so that none is left to be
    // counted by a later call.
    while (XCheckTypedWindowEvent(display, window, Expose, &event))
        exposed = true;
    XSelectInput(display, window, NoEventMask);
    return exposed;
}

bool CompositingManagerRuns(Display *display)
{
    // A compositing manager owns one selection per screen; for screen 0 its name is _NET_WM_CM_S0.
    std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
}

static void Focus(Display *display, Window window)
{
    // XTest keys name no window and go to whichever has the focus, so it must be set before the
    // first key. The request goes straight to the server, without asking the manager.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
}

void PressKey(Display *display, Window window, unsigned long keysym, bool shift, bool control)
{
    Focus(display, window);
    KeyCode shiftKey = XKeysymToKeycode(display, XK_Shift_L);
    KeyCode controlKey = XKeysymToKeycode(display, XK_Control_L);
    KeyCode key = XKeysymToKeycode(display, keysym);
    if (shift)
        XTestFakeKeyEvent(display, shiftKey, True, CurrentTime);
    if (control)
        XTestFakeKeyEvent(display, controlKey, True, CurrentTime);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    // The server itself keeps track of held keys, so a modifier left down would alter whatever is
    // typed next, even in another program. Release runs in the reverse order of the presses.
    if (control)
        XTestFakeKeyEvent(display, controlKey, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(display, shiftKey, False, CurrentTime);
    XSync(display, False);
}

void UseMouse(Display *display, Window window)
{
    Focus(display, window);
    Geometry client = ClientGeometry(display, window);
    int screen = DefaultScreen(display);
    // The pointer moves diagonally from (10, 10) to (190, 190) inside the client area. The clicks
    // happen at that last point, so the window must be larger than that to receive them.
    for (int step = 0; step < 10; ++step)
        XTestFakeMotionEvent(display, screen, client.x + 10 + step * 20, client.y + 10 + step * 20,
                             CurrentTime);
    // Buttons 4 and 5 are the wheel, up and down.
    for (unsigned button = 1; button <= 5; ++button) {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
    }
    XSync(display, False);
}
