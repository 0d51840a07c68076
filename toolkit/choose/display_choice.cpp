/*
 * Decides from the strings passed in, without reading the environment: a non-empty override
 * settles it alone, and otherwise Wayland is tried before X11.
 */
#include "toolkit/choose/display_choice.h"

#include <strings.h>

static bool IsSet(const char *value)
{
    return value && *value;
}

DisplayChoice ChooseDisplay(const char *override, const char *x11Display,
                            const char *waylandDisplay)
{
    if (IsSet(override)) {
        if (strcasecmp(override, "x11") == 0)
            return CHOICE_X11;
        if (strcasecmp(override, "wayland") == 0)
            return CHOICE_WAYLAND;
        // A misspelt override is refused even where a display is set.
        return CHOICE_UNKNOWN_SYSTEM;
    }
    if (IsSet(waylandDisplay))
        return CHOICE_WAYLAND;
    if (IsSet(x11Display))
        return CHOICE_X11;
    return CHOICE_NO_DISPLAY;
}
