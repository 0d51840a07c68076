// Which display system the window goes to, from the variables a desktop
// session sets.
#pragma once

// (backends_linux.cpp relies on this order.)
enum DisplayChoice {
    CHOICE_X11,            // our own Xlib and GLX backend
    CHOICE_WAYLAND,        // native Wayland, from a module
    CHOICE_NO_DISPLAY,     // neither DISPLAY nor WAYLAND_DISPLAY is set
    CHOICE_UNKNOWN_DRIVER, // SDL_VIDEODRIVER names something else
};

// SDL_VIDEODRIVER, as SDL programs honour it, picks x11 or wayland (in any
// case); without it native Wayland comes first, since a Wayland desktop sets
// DISPLAY too for XWayland, which the compositor would scale. X11 is used
// when DISPLAY alone is set. Unset and empty are alike.
DisplayChoice ChooseDisplay(const char *videoDriver, const char *x11Display,
                            const char *waylandDisplay);
