// Which display system the window goes to, for the settings a user may have.
#include "toolkit/choose/display_choice.h"

#include <gtest/gtest.h>

namespace
{

TEST(DisplayChoice, FollowsTheOverrideThenWaylandThenDisplay)
{
    const struct {
        const char *override, *x11Display, *waylandDisplay;
        DisplayChoice expected;
    } cases[] = {
        // Without a setting native Wayland comes first, though a Wayland
        // desktop sets DISPLAY too for XWayland; X11 needs DISPLAY alone.
        {nullptr, ":0", "wayland-0", CHOICE_WAYLAND},
        {nullptr, ":0", "", CHOICE_X11},
        {nullptr, ":0", nullptr, CHOICE_X11},
        {nullptr, nullptr, "wayland-0", CHOICE_WAYLAND},
        {nullptr, "", "wayland-0", CHOICE_WAYLAND},
        {nullptr, nullptr, nullptr, CHOICE_NO_DISPLAY},
        {nullptr, "", "", CHOICE_NO_DISPLAY},
        // The setting wins, in any case, and an empty one counts as none.
        {"wayland", ":0", "wayland-0", CHOICE_WAYLAND},
        {"Wayland", ":0", nullptr, CHOICE_WAYLAND},
        {"x11", nullptr, "wayland-0", CHOICE_X11},
        {"X11", ":0", nullptr, CHOICE_X11},
        {"", nullptr, "wayland-0", CHOICE_WAYLAND},
        // Anything else is refused rather than guessed at.
        {"offscreen", ":0", nullptr, CHOICE_UNKNOWN_SYSTEM},
        {"dummy", ":0", nullptr, CHOICE_UNKNOWN_SYSTEM},
        {"kmsdrm", nullptr, nullptr, CHOICE_UNKNOWN_SYSTEM},
        {"x11,wayland", ":0", nullptr, CHOICE_UNKNOWN_SYSTEM},
        {"wayland ", nullptr, "wayland-0", CHOICE_UNKNOWN_SYSTEM},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "HALVENOR_DISPLAY=" << (c.override ? c.override : "(unset)")
                     << " DISPLAY=" << (c.x11Display ? c.x11Display : "(unset)")
                     << " WAYLAND_DISPLAY=" << (c.waylandDisplay ? c.waylandDisplay : "(unset)"));
        EXPECT_EQ(ChooseDisplay(c.override, c.x11Display, c.waylandDisplay), c.expected);
    }
}

} // namespace
