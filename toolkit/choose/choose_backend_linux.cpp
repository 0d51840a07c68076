// Linux: our own Xlib and GLX backend or our native Wayland one
// (connect.h), as the session's variables say.
#include "toolkit/backend/close_signals.h"
#include "toolkit/backend/failure_report.h"
#include "toolkit/choose/choose_backend.h"
#include "toolkit/choose/connect.h"
#include "toolkit/choose/display_choice.h"

#include <cstdio>
#include <cstdlib>

static const ToolkitBackend *RefuseUnknownSystem(const char *title)
{
    char why[256];
    std::snprintf(why, sizeof why, "%s=%s; the accepted values are x11 and wayland",
                  kDisplayOverride, std::getenv(kDisplayOverride));
    char advice[128];
    std::snprintf(advice, sizeof advice, "Unset %s, or set it to x11 or wayland.",
                  kDisplayOverride);
    ReportOpenFailure(title, "cannot open the window: no such display system", why, advice,
                      LINE_ONLY);
    return nullptr;
}

const ToolkitBackend *RefuseLeftOutSystem(const char *title, const char *system, const char *option,
                                          const char *advice)
{
    char what[128], why[128];
    std::snprintf(what, sizeof what, "cannot open the window: this build has no %s support",
                  system);
    std::snprintf(why, sizeof why, "it was built with %s=OFF", option);
    ReportOpenFailure(title, what, why, advice, LINE_ONLY);
    return nullptr;
}

const ToolkitBackend *ChooseBackend(const char *title)
{
    // From here on a close signal closes the window in the first loop, or
    // ends the process if none is to come, never killing it half-open.
    CatchCloseSignals();
    const char *waylandDisplay = kWaylandBuilt ? std::getenv("WAYLAND_DISPLAY") : nullptr;
    switch (ChooseDisplay(std::getenv(kDisplayOverride), std::getenv("DISPLAY"), waylandDisplay)) {
    case CHOICE_X11:
        return ConnectX11(title);
    case CHOICE_WAYLAND:
        return ConnectWayland(title);
    case CHOICE_NO_DISPLAY:
        ReportUnreachableDisplay(title, "DISPLAY");
        return nullptr;
    case CHOICE_UNKNOWN_SYSTEM:
        return RefuseUnknownSystem(title);
    }
    return nullptr;
}
