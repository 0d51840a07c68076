// Which display system the window goes to, from the variables a desktop
// session sets and the program's own override.
#pragma once

enum DisplayChoice {
    CHOICE_X11,            // our own Xlib and GLX backend
    CHOICE_WAYLAND,        // native Wayland, from a module
    CHOICE_NO_DISPLAY,     // neither DISPLAY nor WAYLAND_DISPLAY is set
    CHOICE_UNKNOWN_SYSTEM, // HALVENOR_DISPLAY names something else
};

// The variable that picks the display system by hand.
constexpr const char kDisplayOverride[] = "HALVENOR_DISPLAY";

// HALVENOR_DISPLAY picks x11 or wayland (in any case); without it native
// Wayland comes first, since a Wayland desktop sets DISPLAY too for
// XWayland, which the compositor would scale. X11 is used when DISPLAY
// alone is set. Unset and empty are alike.
DisplayChoice ChooseDisplay(const char *override, const char *x11Display,
                            const char *waylandDisplay);
