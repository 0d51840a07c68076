// The lower bound for start-up and memory: the same frame in the same kind
// of window, straight on Xlib and GLX with no toolkit. Not a product: it
// handles exposure, resizing and closing, and nothing else.
#include "render/scene.h"
#include "toolkit/toolkit.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

// The scene's present operation, as the window's single-buffered surface
// needs it.
bool PresentFrame(void)
{
    // A single-buffered window has nothing to swap: drawing goes to the visible surface, and
    // glFinish returns once it is complete.
    glFinish();
    return true;
}

int main()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "reference: cannot open the display\n");
        return 1;
    }
    // GLX_DOUBLEBUFFER is absent, which limits the choice to single-buffered visuals. The sizes
    // are minimums.
    int attributes[] = {GLX_RGBA,       GLX_RED_SIZE, 8,   GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                        GLX_DEPTH_SIZE, 16,           None};
    XVisualInfo *visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (!visual) {
        std::fprintf(stderr, "reference: no single-buffered RGB visual\n");
        return 1;
    }
    Window root = RootWindow(display, visual->screen);
    XSetWindowAttributes windowAttributes = {};
    // A window's colormap must belong to its visual, and this visual need not be the root
    // window's.
    windowAttributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    windowAttributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask;
    Window window = XCreateWindow(display, root, 100, 100, 250, 250, 0, visual->depth, InputOutput,
                                  visual->visual, CWColormap | CWEventMask, &windowAttributes);
    XSizeHints hints = {};
    hints.flags = USPosition | USSize;
    hints.x = 100;
    hints.y = 100;
    hints.width = 250;
    hints.height = 250;
    XSetWMNormalHints(display, window, &hints);
    XStoreName(display, window, "Halvenor reference");
    // With this protocol set, a close request arrives as a ClientMessage, so the loop can end and
    // the clean-up below it run.
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);

    GLXContext context = glXCreateContext(display, visual, nullptr, True);
    XMapWindow(display, window);
    glXMakeCurrent(display, window, context);

    SetupRenderState();
    ReshapeView(250, 250);
    int width = 250, height = 250;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        // One exposure can come as several events, with count telling how many follow. Drawing at
        // 0 paints the whole frame once for the series.
        if (event.type == Expose && event.xexpose.count == 0) {
            DrawScene();
        } else if (event.type == ConfigureNotify &&
                   (event.xconfigure.width != width || event.xconfigure.height != height)) {
            // ConfigureNotify also reports moves, so only a size that differs from the last one
            // gets here. Nothing is drawn yet: under the default bit gravity a resize discards the
            // contents, and an Expose follows.
            width = event.xconfigure.width;
            height = event.xconfigure.height;
            ReshapeView(width, height);
        } else if (event.type == ClientMessage &&
                   static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
            break;
        }
    }
    // A context that is still current would only be marked for deletion, so it is released first.
    glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, context);
    XDestroyWindow(display, window);
    XFree(visual);
    XCloseDisplay(display);
    return 0;
}
