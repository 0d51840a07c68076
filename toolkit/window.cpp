// Opening the window, its OpenGL context, and presenting frames.
#include "toolkit/window.h"
#include "toolkit/sdl/wayland_seat.h"
#include "toolkit/toolkit.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>

static unsigned displayMode = DISPLAY_DEPTH16;
static int placementX = SDL_WINDOWPOS_UNDEFINED;
static int placementY = SDL_WINDOWPOS_UNDEFINED;
static int placementWidth = 300;
static int placementHeight = 300;

static SDL_Window *window;
static SDL_GLContext context;
static bool presentBySwap;
static bool onWayland;
// What the Wayland compositor said when asked for a seat, if it was asked.
static WaylandSeatAnswer waylandSeat = NO_COMPOSITOR;

void RequestDisplayMode(unsigned mode)
{
    displayMode = mode;
}

void RequestPlacement(int x, int y, int width, int height)
{
    placementX = x;
    placementY = y;
    placementWidth = width;
    placementHeight = height;
}

// One line on standard error, and the message box when a display can show
// it: the same words, with the advice on a line of its own so that the box
// stays narrow. Callers shut SDL down first, so that its signal handlers are
// gone and Ctrl-C still ends the program while the box waits.
static bool ReportFailure(const char *title, const char *what, const char *why, const char *advice,
                          bool displayUp)
{
    std::fprintf(stderr, "%s: %s (%s). %s\n", title, what, why, advice);
    if (displayUp) {
        char message[512];
        SDL_snprintf(message, sizeof message, "%s: %s (%s).\n%s", title, what, why, advice);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", message, nullptr);
    }
    return false;
}

// SDL falls back to its invisible offscreen driver when no display answers;
// a window nobody can see is no use, so only real displays are tried. The
// Wayland client library complains on standard error when it has nothing to
// connect to, so Wayland is only tried when a session names its display.
static bool StartVideo(void)
{
    // A picture that stands still has no business keeping the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    const char *drivers[] = {"x11", "wayland"};
    const char *asked = SDL_getenv("SDL_VIDEODRIVER");
    for (const char *driver : drivers) {
        if (asked && *asked && SDL_strcmp(asked, driver) != 0)
            continue;
        bool isWayland = SDL_strcmp(driver, "wayland") == 0;
        const char *waylandDisplay = SDL_getenv("WAYLAND_DISPLAY");
        if (isWayland && (!waylandDisplay || !*waylandDisplay))
            continue;
        // SDL 2.26's Wayland driver crashes on a compositor without a seat.
        if (isWayland && (waylandSeat = AskWaylandForSeat(waylandDisplay)) != SEAT_FOUND)
            continue;
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            onWayland = SDL_strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0;
            return true;
        }
    }
    return false;
}

static void RequestSurface(bool doubleBuffer)
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, (displayMode & DISPLAY_DEPTH16) ? 16 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, doubleBuffer ? 1 : 0);
}

static SDL_Window *CreateWindow(const char *title, bool doubleBuffer)
{
    RequestSurface(doubleBuffer);
    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    return SDL_CreateWindow(title, placementX, placementY, placementWidth, placementHeight, flags);
}

bool OpenWindow(const char *title)
{
    if (window)
        return true;

    // Users of SDL programs pick the display system with SDL_VIDEODRIVER;
    // only the two that show a window are accepted.
    const char *asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked && SDL_strcmp(asked, "x11") != 0 && SDL_strcmp(asked, "wayland") != 0) {
        char why[256];
        SDL_snprintf(why, sizeof why, "SDL_VIDEODRIVER=%s; the accepted values are x11 and wayland",
                     asked);
        return ReportFailure(title, "cannot open the window: no such display system", why,
                             "Set SDL_VIDEODRIVER to x11 or wayland, or unset it.", false);
    }

    if (!StartVideo()) {
        const char *x11Display = SDL_getenv("DISPLAY");
        char why[256];
        SDL_Quit();
        if (waylandSeat == NO_SEAT) {
            SDL_snprintf(why, sizeof why, "WAYLAND_DISPLAY=%s announces no wl_seat",
                         SDL_getenv("WAYLAND_DISPLAY"));
            return ReportFailure(
                title, "cannot open the window: the Wayland compositor offers no seat", why,
                "Run it in a Wayland session that has a keyboard or pointer, or "
                "on an X11 display (set DISPLAY).",
                false);
        }
        if (x11Display && *x11Display)
            SDL_snprintf(why, sizeof why, "cannot connect to DISPLAY=%s", x11Display);
        else
            SDL_snprintf(why, sizeof why, "DISPLAY is not set");
        return ReportFailure(title, "cannot open the window: no display is reachable", why,
                             "Run it on a desktop, or set DISPLAY or WAYLAND_DISPLAY to a "
                             "running X11 or Wayland display.",
                             false);
    }

    // The program only reads keys as keys; no input method is needed.
    SDL_StopTextInput();

    bool wantDouble = (displayMode & DISPLAY_DOUBLE) != 0;
    window = CreateWindow(title, wantDouble);
    if (!window && !wantDouble)
        window = CreateWindow(title, true);
    char why[256];
    if (!window) {
        SDL_strlcpy(why, SDL_GetError(), sizeof why);
        SDL_Quit();
        return ReportFailure(title, "cannot open the window: the display offers no OpenGL surface",
                             why,
                             "Check that the X server has the GLX extension and that Mesa's "
                             "OpenGL drivers are installed.",
                             true);
    }

    context = SDL_GL_CreateContext(window);
    if (!context || SDL_GL_MakeCurrent(window, context) != 0) {
        SDL_strlcpy(why, SDL_GetError(), sizeof why);
        CloseWindow();
        return ReportFailure(title, "cannot create an OpenGL context for the window", why,
                             "Check that Mesa's OpenGL drivers are installed.", true);
    }

    // The surface may differ from the request: SDL can hand out a
    // double-buffered one without saying so, and then only a swap shows it.
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    presentBySwap = doubleBuffered == GL_TRUE;

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return true;
}

SDL_Window *CurrentWindow(void)
{
    return window;
}

void GetClientSize(int *width, int *height)
{
    SDL_GL_GetDrawableSize(window, width, height);
}

bool ExposesOnMap(void)
{
    return !onWayland;
}

void CloseWindow(void)
{
    if (context)
        SDL_GL_DeleteContext(context);
    if (window)
        SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    SDL_Quit();
}

bool PresentFrame(void)
{
    if (!window)
        return false;
    if (presentBySwap)
        SDL_GL_SwapWindow(window);
    else
        glFinish();
    return true;
}
