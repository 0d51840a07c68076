// The window made larger than the GL can draw, on X11: by another client
// resizing it where no window manager stops it, and under openbox, which
// keeps it within the largest size the program sets in its hints. The
// program must survive, show the right picture once back at a size it can
// draw, and still end on Escape. (Once, X11's largest window, 32767 x 32767,
// ended it inside libxcb with SIGABRT as the software rasteriser presented.)
#include "tests/support/gl_limits.h"
#include "tests/support/private_display.h"
#include "tests/support/program_run.h"
#include "tests/support/snapshot_frame.h"
#include "tests/support/waiting.h"
#include "tests/support/window_property.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// A frame at the limit (16384 x 16384 on llvmpipe) takes the software
// rasteriser seconds.
constexpr int kTimeoutMs = 30000;
// Long enough for the program to take in a new size and act on it.
constexpr int kSettleMs = 1500;
constexpr int kLargestX11Size = 32767;

struct Setting {
    const char *name;
    std::vector<std::string> displayOptions;
    bool managerKeepsTheLimit;
};

const Setting kSettings[] = {
    {"NoManager", {"--no-wm"}, false},
    {"Openbox", {}, true},
};

class DrawableLimitTest : public ::testing::TestWithParam<Setting>
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartPrivateDisplay(server, GetParam().displayOptions));
        display = OpenNamedDisplay(server.name);
        ASSERT_NE(display, nullptr);
        program = StartChild({ProgramUnderTest()}, server.name);
        window = WaitForWindow(display, "Halvenor", kTimeoutMs);
        ASSERT_NE(window, 0u) << program.errText;
    }
    void TearDown() override
    {
        StopChild(program);
        if (display)
            CloseTestDisplay(display);
        StopPrivateDisplay(server);
    }

    // The largest client size the program's size hints allow.
    Geometry HintedLimit()
    {
        Geometry limit = {};
        WaitUntil(
            [&] {
                std::vector<long> hints =
                    ReadWindowProperty(display, window, "WM_NORMAL_HINTS").items;
                const long maxSize = 32;
                if (hints.size() < 9 || !(hints[0] & maxSize))
                    return false;
                limit.width = static_cast<int>(hints[7]);
                limit.height = static_cast<int>(hints[8]);
                return true;
            },
            kTimeoutMs);
        return limit;
    }

    PrivateDisplay server;
    Display *display = nullptr;
    Window window = 0;
    Child program;
};

TEST_P(DrawableLimitTest, SurvivesSizesBeyondTheLimitAndShowsTheSnapshotBackAt300)
{
    ViewportLimit viewport = LargestViewport();
    ASSERT_GT(viewport.width, 0);
    ASSERT_GT(viewport.height, 0);
    Geometry limit = {0, 0, std::min(viewport.width, kLargestX11Size),
                      std::min(viewport.height, kLargestX11Size)};
    Geometry hinted = HintedLimit();
    EXPECT_EQ(hinted.width, limit.width) << "the largest size in WM_NORMAL_HINTS";
    EXPECT_EQ(hinted.height, limit.height);

    struct Size {
        const char *name;
        int width, height;
    };
    std::vector<Size> sizes = {{"the largest X11 size", kLargestX11Size, kLargestX11Size}};
    // Without a manager nothing keeps the window within the limit: the
    // program holds off by itself. (Each row at the limit paints a frame of
    // gigabytes, so openbox, which turns every row into that, gets one.)
    if (!GetParam().managerKeepsTheLimit) {
        sizes.push_back({"just above the limit", limit.width + 1, limit.height + 1});
        sizes.push_back({"the limit itself", limit.width, limit.height});
    }
    Image rendered = SnapshotFrame(300, 300);
    for (const Size &size : sizes) {
        SCOPED_TRACE(size.name);
        ResizeWindow(display, window, size.width, size.height);
        if (GetParam().managerKeepsTheLimit) {
            EXPECT_TRUE(WaitForClientSize(display, window, limit.width, limit.height, kTimeoutMs))
                << ClientGeometry(display, window).width << " x "
                << ClientGeometry(display, window).height;
        } else {
            ASSERT_TRUE(WaitForClientSize(display, window, size.width, size.height, kTimeoutMs));
        }
        Pause(kSettleMs);
        ASSERT_EQ(ExitCode(program, 0), -1) << "it ended (-2: by a signal): " << program.errText;

        ResizeWindow(display, window, 300, 300);
        ASSERT_TRUE(WaitForClientSize(display, window, 300, 300, kTimeoutMs));
        int differing = -1;
        WaitUntil(
            [&] {
                differing = PixelsDiffering(CaptureWindow(display, window), rendered);
                return differing == 0;
            },
            kTimeoutMs);
        EXPECT_EQ(differing, 0) << "pixels of 90000 wrong (-1: not 300 x 300)";
    }

    PressKey(display, window, XK_Escape, false, false);
    EXPECT_EQ(ExitCode(program, kTimeoutMs), 0);
    EXPECT_EQ(program.outText + program.errText, "");
}

std::string SettingName(const ::testing::TestParamInfo<Setting> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Displays, DrawableLimitTest, ::testing::ValuesIn(kSettings), SettingName);

} // namespace
