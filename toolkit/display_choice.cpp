/*
 * Decides from its three arguments alone: a non-empty videoDriver outranks both displays, and
 * otherwise Wayland is tried before X11.
 */
#include "toolkit/display_choice.h"

#include <strings.h>

static bool IsSet(const char *value)
{
    return value && *value;
}

DisplayChoice ChooseDisplay(const char *videoDriver, const char *x11Display,
                            const char *waylandDisplay)
{
    if (IsSet(videoDriver)) {
        if (strcasecmp(videoDriver, "x11") == 0)
            return CHOICE_X11;
        if (strcasecmp(videoDriver, "wayland") == 0)
            return CHOICE_WAYLAND;
        // Any other name is refused, not passed over in favour of a display that is set.
        return CHOICE_UNKNOWN_DRIVER;
    }
    if (IsSet(waylandDisplay))
        return CHOICE_WAYLAND;
    if (IsSet(x11Display))
        return CHOICE_X11;
    return CHOICE_NO_DISPLAY;
}
