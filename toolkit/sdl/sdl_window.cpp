// The SDL2 backend's window on native Wayland: opening it, its OpenGL
// context, and presenting frames.
#include "toolkit/context_start.h"
#include "toolkit/error_box.h"
#include "toolkit/failure_report.h"
#include "toolkit/sdl/sdl.h"
#include "toolkit/sdl/wayland_seat.h"
#include "toolkit/toolkit_module.h"

#include <SDL.h>
#include <SDL_opengl.h>

// Both are null while no window is open. SdlCloseWindow tests each one separately, so it can also
// clean up an open that failed halfway.
static SDL_Window *window;
static SDL_GLContext context;
// Set at each successful open; SdlPresentFrame picks between a swap and glFinish by it.
static bool presentBySwap;

// SDL reads these attributes while creating the window and its context, so they must be set before
// SDL_CreateWindow, and again for each new attempt with another doubleBuffer.
static void RequestSurface(unsigned displayMode, bool doubleBuffer)
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    // Mode 258 (DISPLAY_DOUBLE | DISPLAY_DEPTH16) asks for at least 16 depth bits, mode 2 for
    // none.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, (displayMode & DISPLAY_DEPTH16) ? 16 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, doubleBuffer ? 1 : 0);
}

static SDL_Window *CreateWindow(const WindowRequest &request, bool doubleBuffer)
{
    RequestSurface(request.displayMode, doubleBuffer);
    // With high DPI allowed, the drawable can have more pixels than the requested width and
    // height, which is why SdlGetClientSize asks for the drawable's size.
    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    return SDL_CreateWindow(request.title, request.x, request.y, request.width, request.height,
                            flags);
}

static bool StartVideo(const WindowRequest &request)
{
    const char *waylandDisplay = SDL_getenv("WAYLAND_DISPLAY");
    char why[256];
    // SDL 2.26's Wayland driver crashes on a compositor that offers no seat
    // (no keyboard or pointer at all), so the toolkit asks first.
    switch (AskWaylandForSeat(waylandDisplay)) {
    case SEAT_FOUND:
        break;
    case NO_SEAT:
        SDL_snprintf(why, sizeof why, "WAYLAND_DISPLAY=%s announces no wl_seat", waylandDisplay);
        return ReportOpenFailure(
            request.title, "cannot open the window: the Wayland compositor offers no seat", why,
            "Run it in a Wayland session that has a keyboard or pointer, "
            "or on an X11 display (set DISPLAY).",
            LINE_ONLY);
    case NO_COMPOSITOR:
        // An unset or empty name also ends up here, and a null pointer must not reach %s.
        if (waylandDisplay && *waylandDisplay)
            SDL_snprintf(why, sizeof why, "cannot connect to WAYLAND_DISPLAY=%s", waylandDisplay);
        else
            SDL_strlcpy(why, "WAYLAND_DISPLAY is not set", sizeof why);
        return ReportNoDisplay(request.title, why);
    }

    // A picture that stands still has no business keeping the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Override priority beats an SDL_VIDEODRIVER set in the environment, so SDL starts the driver
    // that was just probed or none.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "wayland", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        return true;
    // The error text is copied before SDL_Quit tears down the state it comes from.
    SDL_snprintf(why, sizeof why, "SDL cannot start on WAYLAND_DISPLAY=%s: %s", waylandDisplay,
                 SDL_GetError());
    SDL_Quit();
    return ReportNoDisplay(request.title, why);
}

bool SdlOpenWindow(const WindowRequest &request)
{
    if (!StartVideo(request))
        return false;

    // The program only reads keys as keys; no input method is needed.
    SDL_StopTextInput();

    bool wantDouble = (request.displayMode & DISPLAY_DOUBLE) != 0;
    window = CreateWindow(request, wantDouble);
    // Only a single-buffered request gets a second try; a failed double-buffered one has nothing
    // left to fall back to.
    if (!window && !wantDouble)
        window = CreateWindow(request, true);
    char why[256];
    if (!window) {
        SDL_strlcpy(why, SDL_GetError(), sizeof why);
        SDL_Quit();
        return ReportOpenFailure(request.title, kNoSurface, why, kCheckGlDrivers, LINE_AND_BOX);
    }

    context = SDL_GL_CreateContext(window);
    if (!context || SDL_GL_MakeCurrent(window, context) != 0) {
        SDL_strlcpy(why, SDL_GetError(), sizeof why);
        // Covers both failures: a context that was never made is null and skipped, while one that
        // could not be made current is deleted.
        SdlCloseWindow();
        return ReportOpenFailure(request.title, kNoContext, why, kCheckGlDrivers, LINE_AND_BOX);
    }

    // Wayland has no single-buffered window surface.
    SetInitialContextState();
    // Must follow SDL_GL_MakeCurrent, and is not taken from wantDouble: after the fallback above,
    // a single-buffered request has a double-buffered surface.
    presentBySwap = ContextIsDoubleBuffered();
    return true;
}

bool SdlWindowIsOpen(void)
{
    return window != nullptr;
}

void SdlGetClientSize(int *width, int *height)
{
    SDL_GL_GetDrawableSize(window, width, height);
}

// The context goes before the window it was made for. Clearing both pointers makes a second call
// skip them and turns SdlWindowIsOpen and SdlPresentFrame false.
void SdlCloseWindow(void)
{
    if (context)
        SDL_GL_DeleteContext(context);
    if (window)
        SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    SDL_Quit();
}

bool SdlPresentFrame(void)
{
    if (!window)
        return false;
    if (presentBySwap)
        SDL_GL_SwapWindow(window);
    else
        glFinish();
    return true;
}

// The box has no parent window, so it can be shown before a window exists or after it is gone.
void ShowErrorBox(const char *message)
{
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", message, nullptr);
}

static const ToolkitBackend sdlBackend = {SdlOpenWindow, SdlRunMainLoop, SdlPresentFrame};
// The loader looks this up by name with dlsym, so the identifier must stay equal to the string in
// TOOLKIT_MODULE_SYMBOL.
TOOLKIT_MODULE_EXPORT halvenorModule = {&sdlBackend, ShowErrorBox};
