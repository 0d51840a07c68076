#include "toolkit/x11/glx_context.h"
#include "toolkit/backend/context_start.h"
#include "toolkit/toolkit.h"

#include <GL/glx.h>

#include <cstring>

static GLXContext context;

bool HasGlx(Display *display)
{
    int errorBase = 0, eventBase = 0;
    return glXQueryExtension(display, &errorBase, &eventBase);
}

// Whether the space-separated list holds the name.
static bool ListHolds(const char *list, const char *name)
{
    size_t length = std::strlen(name);
    for (const char *at = list ? std::strstr(list, name) : nullptr; at;
         at = std::strstr(at + 1, name))
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

// Mesa's softpipe crashes with a single-buffered window: its reads of the
// window before each frame race a resize (and are refused while the window
// is partly off-screen), and destroying the context once it is unbound
// faults. A bare Xlib and GLX program crashes alike (Mesa 22.3). Its
// double-buffered surfaces never read the window, and the loop presents on
// them by swapping, so it gets one of those instead.
static bool SingleBufferingCrashes(Display *display)
{
    int screen = DefaultScreen(display);
    if (!ListHolds(glXQueryExtensionsString(display, screen), "GLX_MESA_query_renderer"))
        return false;
    auto queryString = reinterpret_cast<PFNGLXQUERYRENDERERSTRINGMESAPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte *>("glXQueryRendererStringMESA")));
    const char *device =
        queryString ? queryString(display, screen, 0, GLX_RENDERER_DEVICE_ID_MESA) : nullptr;
    return device && std::strncmp(device, "softpipe", 8) == 0;
}

// Left out of the list, alpha, stencil and accumulation buffers are taken as
// small as offered (none on Mesa), and only single-buffered visuals qualify
// unless GLX_DOUBLEBUFFER is in it. The bufferings come in the order of the
// backend library's fallback rule (context_start.h).
XVisualInfo *ChooseGlxVisual(Display *display, unsigned mode)
{
    int attributes[12] = {GLX_RGBA, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8};
    int count = 7;
    if (mode & DISPLAY_DEPTH16) {
        attributes[count++] = GLX_DEPTH_SIZE;
        attributes[count++] = 16;
    }
    attributes[count + 1] = None;
    bool order[2];
    int tries = BufferingsToTry(mode, SingleBufferingCrashes(display), order);
    XVisualInfo *visual = nullptr;
    for (int i = 0; i < tries && !visual; ++i) {
        attributes[count] = order[i] ? GLX_DOUBLEBUFFER : None;
        visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    }
    return visual;
}

bool CreateGlxContext(Display *display, XVisualInfo *visual)
{
    context = glXCreateContext(display, visual, nullptr, True);
    return context != nullptr;
}

bool BindGlxContext(Display *display, Window window)
{
    return glXMakeCurrent(display, window, context);
}

bool HaveGlxContext(void)
{
    return context != nullptr;
}

void SwapGlxBuffers(Display *display, Window window)
{
    glXSwapBuffers(display, window);
}

void DestroyGlxContext(Display *display)
{
    if (!context)
        return;
    glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, context);
    context = nullptr;
}
