// The SDL2 backend's event loop: turns window events into calls of the two
// handlers.
#include "toolkit/sdl/sdl_window.h"

#include <SDL.h>

#include <cstdlib>

static ResizeHandler resizeHandler;

// The size the resize handler last saw, so repeated notices of one size
// reach it once.
static int deliveredWidth = -1;
static int deliveredHeight = -1;
static bool minimised;
static bool repaintPending;
static bool closeRequested;

static void DeliverSize(int width, int height)
{
    if (width == deliveredWidth && height == deliveredHeight)
        return;
    deliveredWidth = width;
    deliveredHeight = height;
    if (resizeHandler)
        resizeHandler(width, height);
    repaintPending = true;
}

static void DeliverClientSize(void)
{
    int width = 0;
    int height = 0;
    SdlGetClientSize(&width, &height);
    DeliverSize(width, height);
}

static void HandleWindowEvent(const SDL_WindowEvent &event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (!minimised)
            DeliverClientSize();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        repaintPending = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        minimised = true;
        DeliverSize(0, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        if (minimised) {
            minimised = false;
            DeliverClientSize();
        }
        break;
    case SDL_WINDOWEVENT_CLOSE:
        closeRequested = true;
        break;
    default:
        break;
    }
}

static void HandleEvent(const SDL_Event &event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE) {
            SdlCloseWindow();
            std::exit(0);
        }
        break;
    case SDL_QUIT:
        // Sent for SIGINT and SIGTERM as well: end as if closed.
        closeRequested = true;
        break;
    default:
        break;
    }
}

void SdlRunMainLoop(ResizeHandler resize, DisplayHandler handler)
{
    if (!SdlWindowIsOpen())
        return;
    resizeHandler = resize;
    closeRequested = false;

    // Wayland sends no uncover event when a window is first shown, so the
    // first reshape asks for the first paint.
    DeliverClientSize();

    while (!closeRequested) {
        SDL_Event event;
        if (!SDL_WaitEvent(&event))
            break;
        HandleEvent(event);
        // Painting waits until every queued event is handled.
        while (!closeRequested && SDL_PollEvent(&event))
            HandleEvent(event);
        if (closeRequested)
            break;
        if (repaintPending && !minimised) {
            repaintPending = false;
            if (handler)
                handler();
        }
    }

    SdlCloseWindow();
    resizeHandler = nullptr;
}
