// What the event loop needs of the window; internal to the toolkit.
#pragma once

#include <SDL.h>

// The open window, or null.
SDL_Window *CurrentWindow(void);

// The client area's size in pixels.
void GetClientSize(int *width, int *height);

// Whether the display sends an uncover event whenever the window is mapped,
// at first showing and on restore, as X11 does.
bool ExposesOnMap(void);

// Destroys the context and the window and shuts SDL down.
void CloseWindow(void);
