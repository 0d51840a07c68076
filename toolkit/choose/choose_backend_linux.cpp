// Linux: the table of display systems, each with the function that
// connects its backend: our own Xlib and GLX backend, linked in, and our
// native Wayland one, from its module. The session's variables pick one
// (display_choice.h).
#include "toolkit/backend/close_signals.h"
#include "toolkit/backend/failure_report.h"
#include "toolkit/choose/choose_backend.h"
#include "toolkit/choose/display_choice.h"
#include "toolkit/wayland/wayland_connect.h"
#include "toolkit/x11/x11_connect.h"

#include <cstdio>
#include <cstdlib>

// Whether this build has each display system: the build options
// HALVENOR_X11 and HALVENOR_WAYLAND, as the build passes them in.
constexpr bool kX11Built = HALVENOR_WITH_X11;
constexpr bool kWaylandBuilt = HALVENOR_WITH_WAYLAND;

struct DisplaySystem {
    const char *name;   // as the failure lines say it
    const char *option; // the build option that leaves it out
    const char *advice; // what to do where the build left it out
    // The backend, connected; null once it has said why it cannot be had.
    // Null itself for a display system the build left out (a constant
    // initialiser, so that nothing refers to what is not built).
    const ToolkitBackend *(*connect)(const char *title);
};

// In DisplayChoice's order.
static const DisplaySystem displaySystems[] = {
    {"X11", "HALVENOR_X11",
     "Run it on Wayland with WAYLAND_DISPLAY set, or install a build with X11.",
     kX11Built ? ConnectX11 : nullptr},
    {"Wayland", "HALVENOR_WAYLAND",
     "Run it on X11 with DISPLAY set, or install a build with Wayland.",
     kWaylandBuilt ? ConnectWayland : nullptr},
};

static const ToolkitBackend *RefuseUnknownSystem(const char *title)
{
    char why[256];
    // The variable is set and non-empty whenever this runs, as ChooseDisplay reports an unknown
    // system only then, so %s never receives null.
    std::snprintf(why, sizeof why, "%s=%s; the accepted values are x11 and wayland",
                  kDisplayOverride, std::getenv(kDisplayOverride));
    char advice[128];
    std::snprintf(advice, sizeof advice, "Unset %s, or set it to x11 or wayland.",
                  kDisplayOverride);
    ReportOpenFailure(title, "cannot open the window: no such display system", why, advice,
                      LINE_ONLY);
    return nullptr;
}

static const ToolkitBackend *RefuseLeftOutSystem(const char *title, const DisplaySystem &system)
{
    char what[128], why[128];
    std::snprintf(what, sizeof what, "cannot open the window: this build has no %s support",
                  system.name);
    std::snprintf(why, sizeof why, "it was built with %s=OFF", system.option);
    ReportOpenFailure(title, what, why, system.advice, LINE_ONLY);
    return nullptr;
}

const ToolkitBackend *ChooseBackend(const char *title)
{
    // From here on a close signal closes the window in the first loop, or
    // ends the process if none is to come, never killing it half-open.
    CatchCloseSignals();
    // Without the Wayland backend a Wayland desktop's WAYLAND_DISPLAY does
    // not put Wayland first.
    const char *waylandDisplay = kWaylandBuilt ? std::getenv("WAYLAND_DISPLAY") : nullptr;
    DisplayChoice choice =
        ChooseDisplay(std::getenv(kDisplayOverride), std::getenv("DISPLAY"), waylandDisplay);
    if (choice == CHOICE_NO_DISPLAY) {
        ReportUnreachableDisplay(title, "DISPLAY");
        return nullptr;
    }
    if (choice == CHOICE_UNKNOWN_SYSTEM)
        return RefuseUnknownSystem(title);
    const DisplaySystem &system = displaySystems[choice];
    return system.connect ? system.connect(title) : RefuseLeftOutSystem(title, system);
}
