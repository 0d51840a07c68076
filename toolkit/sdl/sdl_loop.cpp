// The SDL2 backend's event loop: translates window events into notes for the
// event policy (window_events.h).
#include "toolkit/sdl/sdl.h"
#include "toolkit/window_events.h"

#include <SDL.h>

static void NoteClientSize(void)
{
    int width = 0;
    int height = 0;
    SdlGetClientSize(&width, &height);
    NoteSize(width, height);
}

static void HandleWindowEvent(const SDL_WindowEvent &event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        NoteClientSize();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        NoteDamage();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        NoteMinimised(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        NoteMinimised(false);
        NoteClientSize();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        NoteCloseRequest();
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
        if (event.key.keysym.sym == SDLK_ESCAPE)
            NoteEscape();
        break;
    case SDL_QUIT:
        // Sent for SIGINT and SIGTERM as well: end as if closed.
        NoteCloseRequest();
        break;
    default:
        break;
    }
}

void SdlRunMainLoop(ResizeHandler resize, DisplayHandler display)
{
    if (!SdlWindowIsOpen())
        return;
    int width = 0;
    int height = 0;
    SdlGetClientSize(&width, &height);
    // Wayland sends no uncover event when a window is first shown, and none
    // after a resize: each new size asks for a paint itself.
    BeginWindowEvents({resize, display, width, height, true, true, SdlCloseWindow});

    SettleWindowEvents();
    while (!CloseRequested()) {
        SDL_Event event;
        if (!SDL_WaitEvent(&event))
            break;
        HandleEvent(event);
        // Painting waits until every queued event is handled.
        while (!CloseRequested() && SDL_PollEvent(&event))
            HandleEvent(event);
        SettleWindowEvents();
    }

    EndWindowEvents();
    SdlCloseWindow();
}
