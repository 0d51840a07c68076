// The X11 backend's window: the display connection, a window carrying what
// window managers read, binding its GLX context (glx_context.cpp), and
// presenting frames.
//
// Written straight on Xlib and GLX so that opening costs no more than the
// requests it needs: no locale set-up, no input method (the program reads
// keys, never text), no extensions besides GLX, and no waiting for the map.
#include "toolkit/backend/answer_watch.h"
#include "toolkit/backend/close_signals.h"
#include "toolkit/backend/connection_state.h"
#include "toolkit/backend/context_start.h"
#include "toolkit/backend/driver_crash.h"
#include "toolkit/backend/failure_report.h"
#include "toolkit/backend/resource_shortage.h"
#include "toolkit/backend/window_events.h"
#include "toolkit/x11/glx_context.h"
#include "toolkit/x11/x11.h"
#include "toolkit/x11/x11_connect.h"

#include <GL/gl.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

static X11Window current; // display is null while nothing is open
static Colormap colormap;
// The serial of the binding's first request (current.width and height say
// what size GL took).
static unsigned long bindSerial;
static bool presented;
// What managers read about the window's size and place; the largest size
// joins it once the context exists.
static XSizeHints sizeHints;
// X11 sizes are at most 32767: its coordinates are 16-bit.
constexpr int kLargestX11Window = 32767;
// Where the driver cannot make a direct context, Mesa asks the server for an
// indirect one, which X servers refuse by default: that refusal is part of
// the failure the opening reports, not a line of its own.
static bool contextRefusalsExpected;

// Xlib's own handler prints several lines and exits; one line is enough.
// The connection is gone, so nothing can be closed cleanly, and Mesa's
// threads may still be running: end the process at once.
static char lostLine[256];

static void FormatLostLine(Display *display)
{
    std::snprintf(lostLine, sizeof lostLine,
                  "%s: lost the connection to the display %s. Start it again once the display is "
                  "back.\n",
                  ProgramTitle(), DisplayString(display));
}

static int ReportLostDisplay(Display *display)
{
    FormatLostLine(display);
    std::fputs(lostLine, stderr);
    _exit(1);
}

// Refusals noted but not yet said: the first few lines, whole.
static char refusals[4][512];
static int refusalCount;

// A refused request is a fault worth reporting, but rarely a reason to stop:
// the window usually keeps working. Nothing may be asked of the server here.
// It is said only once the events read before it have been handled: when
// another client destroyed the window, every request about it since is
// refused, and the DestroyNotify that comes first says all there is.
static int ReportProtocolError(Display *display, XErrorEvent *error)
{
    if (contextRefusalsExpected || refusalCount >= 4)
        return 0;
    char number[16], request[64], reason[128];
    std::snprintf(number, sizeof number, "%d", error->request_code);
    XGetErrorDatabaseText(display, "XRequest", number, "request", request, sizeof request);
    XGetErrorText(display, error->error_code, reason, sizeof reason);
    std::snprintf(refusals[refusalCount++], sizeof refusals[0],
                  "%s: the display refused %s (%d.%d): %s. Carrying on.\n", ProgramTitle(), request,
                  error->request_code, error->minor_code, reason);
    return 0;
}

void SayRefusedRequests(void)
{
    for (int i = 0; i < refusalCount; ++i)
        std::fputs(refusals[i], stderr);
    refusalCount = 0;
}

// (In X11AtomName's order.)
static const char *atomNames[kAtomCount] = {
    "WM_PROTOCOLS",         "WM_DELETE_WINDOW", "WM_STATE",    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN", "_NET_WM_NAME",     "UTF8_STRING", "_NET_WM_PID",
};

static Window CreateWindow(Display *display, const XVisualInfo *visual,
                           const WindowRequest &request)
{
    Window root = RootWindow(display, visual->screen);
    colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    XSetWindowAttributes attributes = {};
    // Pixel 0 is black in the TrueColor visuals GLX offers: the server
    // fills the window with it, so nothing white flashes before the first
    // frame.
    attributes.background_pixel = 0;
    // A window whose visual differs from its parent's needs a border pixel
    // of its own, or the server refuses it.
    attributes.border_pixel = 0;
    attributes.colormap = colormap;
    // Only what the loop acts on: no pointer events at all.
    attributes.event_mask = ExposureMask | StructureNotifyMask | PropertyChangeMask | KeyPressMask;
    return XCreateWindow(display, root, request.x, request.y, static_cast<unsigned>(request.width),
                         static_cast<unsigned>(request.height), 0, visual->depth, InputOutput,
                         visual->visual, CWBackPixel | CWBorderPixel | CWColormap | CWEventMask,
                         &attributes);
}

// A property holding one 32-bit value.
static void SetValueProperty(Display *display, Window window, Atom property, Atom type, long value)
{
    XChangeProperty(display, window, property, type, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(&value), 1);
}

// What window managers, pagers and desktops read about the window. None of
// these calls waits for the server.
static void DescribeWindow(Display *display, Window window, const WindowRequest &request,
                           const Atom *atoms)
{
    // The Latin-1 title for old managers, the UTF-8 one for current ones.
    XStoreName(display, window, request.title);
    XChangeProperty(display, window, atoms[kNetWmName], atoms[kUtf8String], 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(request.title),
                    static_cast<int>(std::strlen(request.title)));

    // Desktops match the window to the desktop entry (its StartupWMClass) by it.
    char resName[] = "halvenor";
    char resClass[] = "Halvenor";
    XClassHint classHint = {resName, resClass};
    XSetClassHint(display, window, &classHint);

    // The position is the user's choice, so managers keep it; with
    // north-west gravity it is where the frame's outer corner goes, and the
    // client area keeps the size asked. No smallest size: it is resizable.
    sizeHints = {};
    sizeHints.flags = USPosition | USSize | PWinGravity;
    sizeHints.x = request.x;
    sizeHints.y = request.y;
    sizeHints.width = request.width;
    sizeHints.height = request.height;
    sizeHints.win_gravity = NorthWestGravity;
    XSetWMNormalHints(display, window, &sizeHints);

    // Escape only works once the manager gives the window the focus.
    XWMHints wmHints = {};
    wmHints.flags = InputHint | StateHint;
    wmHints.input = True;
    wmHints.initial_state = NormalState;
    XSetWMHints(display, window, &wmHints);

    // A process id only means something together with the machine it runs on.
    char host[256];
    if (gethostname(host, sizeof host) == 0) {
        host[sizeof host - 1] = '\0';
        XChangeProperty(display, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<unsigned char *>(host),
                        static_cast<int>(std::strlen(host)));
        SetValueProperty(display, window, atoms[kNetWmPid], XA_CARDINAL, getpid());
    }

    // The close box sends a message instead of killing the connection.
    SetValueProperty(display, window, atoms[kWmProtocols], XA_ATOM,
                     static_cast<long>(atoms[kWmDeleteWindow]));
}

// Tells managers the largest client size the context can draw (the
// policy's drawable limit), so that they refuse larger ones; the event
// policy holds off a size that arrives anyway. (Sent after the map: a
// manager follows the property as it changes.)
static void KeepWithinDrawableLimit(Display *display, Window window)
{
    DrawableLimit limit = ReadDrawableLimit(kLargestX11Window, kLargestX11Window);
    NoteDrawableLimit(limit.width, limit.height);
    sizeHints.flags |= PMaxSize;
    NotedDrawableLimit(&sizeHints.max_width, &sizeHints.max_height);
    XSetWMNormalHints(display, window, &sizeHints);
}

// Releases whatever a failed opening made, for the give-up paths; when
// another client destroyed the window meanwhile, that is the failure, said
// alone.
static void ReleaseFailedOpening(void)
{
    // Lost meanwhile, the connection is why; nothing can be released.
    if (ConnectionHungUp(ConnectionNumber(current.display)))
        ReportLostDisplay(current.display);
    XEvent destroyed;
    if (current.window &&
        XCheckTypedWindowEvent(current.display, current.window, DestroyNotify, &destroyed))
        EndWithDestroyedX11Window();
    SayRefusedRequests();
    CloseX11Window();
}

// Releases whatever was made so far, then says why the window cannot open.
static bool GiveUp(const char *what, const char *why, const char *advice)
{
    return GiveUpOpening(ReleaseFailedOpening, what, why, advice, LINE_AND_BOX);
}

static bool OpenX11Window(const WindowRequest &request)
{
    XSetIOErrorHandler(ReportLostDisplay);
    XSetErrorHandler(ReportProtocolError);
    // XOpenDisplay waits for the server's first answer.
    AwaitFirstAnswer(ProgramTitle(), XDisplayName(nullptr), false);
    Display *display = XOpenDisplay(nullptr);
    int connectError = errno;
    StopAwaitingAnswer();
    if (!display)
        return ReportNoConnection(connectError, "DISPLAY");
    current.display = display;
    WatchForDriverCrash();
    FormatLostLine(display);
    WatchDisplayConnection(ConnectionNumber(display), lostLine);

    if (!HasGlx(display))
        return GiveUp(kNoSurface, "GLX is not supported by the X server", kCheckGlx);
    XVisualInfo *visual = ChooseGlxVisual(display, request.displayMode);
    if (!visual)
        return GiveUpInDriver(ReleaseFailedOpening, errno, kNoSurface,
                              (request.displayMode & DISPLAY_DEPTH16)
                                  ? "no RGB visual with a depth buffer"
                                  : "no RGB visual",
                              kCheckGlx);

    XInternAtoms(display, const_cast<char **>(atomNames), kAtomCount, False, current.atoms);
    current.window = CreateWindow(display, visual, request);
    current.width = request.width;
    current.height = request.height;
    DescribeWindow(display, current.window, request, current.atoms);

    contextRefusalsExpected = true;
    bool created = CreateGlxContext(display, visual);
    int contextError = errno;
    XFree(visual);
    if (!created)
        return GiveUpInDriver(ReleaseFailedOpening, contextError, kNoContext,
                              "glXCreateContext failed", kCheckGlDrivers);
    contextRefusalsExpected = false;
    // Shown now, while the context is made current; the first frame is
    // painted on the first Expose event, so nothing waits for the map.
    XMapWindow(display, current.window);
    XFlush(display);
    bindSerial = NextRequest(display);
    presented = false;
    if (!BindGlxContext(display, current.window))
        return GiveUpInDriver(ReleaseFailedOpening, errno, kNoContext, "glXMakeCurrent failed",
                              kCheckGlDrivers);

    SetInitialContextState();
    KeepWithinDrawableLimit(display, current.window);
    NoteFirstFrameOwed(ProgramTitle());
    return true;
}

const X11Window *CurrentX11Window(void)
{
    return current.display ? &current : nullptr;
}

void CloseX11Window(void)
{
    Display *display = current.display;
    if (!display)
        return;
    DestroyGlxContext(display);
    if (current.window)
        XDestroyWindow(display, current.window);
    if (colormap)
        XFreeColormap(display, colormap);
    XCloseDisplay(display);
    current = {};
    colormap = 0;
    contextRefusalsExpected = false;
    StopWatchingForDriverCrash();
    NoteFirstFrameFinished();
}

void EndWithDestroyedX11Window(void)
{
    current.window = 0; // destroying it again would be refused
    refusalCount = 0;   // all about the window that is gone
    CloseX11Window();
    std::fprintf(stderr,
                 "%s: the window was destroyed by another program. Start it again to open a "
                 "new one.\n",
                 ProgramTitle());
    std::exit(1);
}

void NoteX11Configure(const XConfigureEvent &event)
{
    // The server stamps an event with the last request it had handled: a
    // size it reported before the binding's first request is the one GL
    // read. One reported later may have come after that read or before it.
    if (event.serial < bindSerial) {
        current.width = event.width;
        current.height = event.height;
    }
}

// Mesa's software rasteriser reads the window's size when the context is
// bound, and again only after a present; binding it again does not make it
// read. A manager that resizes the window before its first Expose (tiling
// managers, a remembered or maximised size) would otherwise have the first
// frame drawn into a buffer of the old size: a black window until something
// uncovers it. An empty present makes the first frame's draw read the size,
// for the cost of clearing and showing the old size once, black on the
// black window. (glFlush rather than glFinish: nothing waits for it.)
void FitX11ContextToWindow(void)
{
    int width = 0, height = 0;
    NotedSize(&width, &height);
    if (presented || !HaveGlxContext() || (width == current.width && height == current.height))
        return;
    glClear(GL_COLOR_BUFFER_BIT);
    if (ContextIsDoubleBuffered())
        SwapGlxBuffers(current.display, current.window);
    else
        glFlush();
    current.width = width;
    current.height = height;
}

static void SwapX11Buffers(void)
{
    SwapGlxBuffers(current.display, current.window);
}

static bool PresentX11Frame(void)
{
    if (!current.display)
        return false;
    PresentContextFrame(SwapX11Buffers);
    // The driver has drawn a whole frame: what it needed to set up is there.
    if (!presented) {
        StopWatchingForDriverCrash();
        NoteFirstFrameFinished();
    }
    presented = true;
    return true;
}

static const ToolkitBackend x11Backend = {OpenX11Window, RunX11MainLoop, PresentX11Frame};

const ToolkitBackend *ConnectX11(const char *)
{
    return &x11Backend;
}
