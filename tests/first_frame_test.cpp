// The first frame of a window that its manager resizes before showing it:
// it must be exact at the size given, single- and double-buffered, whether
// the manager is a small one of the tests' own (fixtures/wm/resizing_wm.cpp,
// on a display of the test's own) or a real tiling manager (on the shared
// display that the tiling fixture starts).
#include "tests/support/cube_picture.h"
#include "tests/support/private_display.h"
#include "tests/support/program_run.h"
#include "tests/support/snapshot_frame.h"
#include "tests/support/toolkit_probe.h"
#include "tests/support/waiting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

namespace
{

constexpr int kTimeoutMs = 10000;
// Long enough for a frame that is coming to come; a wrong first frame is
// never followed by another, so this is how long a failing start waits.
constexpr int kFrameTimeoutMs = 3000;
constexpr int kStarts = 4;

// The size the fixture manager gives every window.
constexpr int kGivenWidth = 640, kGivenHeight = 360;

enum Buffering { SINGLE_BUFFERED, DOUBLE_BUFFERED_ONLY };

// The program's environment for each case: the double-buffered fallback is
// forced by hiding the single-buffered surfaces, added to what is preloaded
// already (the sanitizers' helper, if any).
std::vector<std::string> EnvironmentFor(Buffering buffering)
{
    if (buffering == SINGLE_BUFFERED)
        return {};
    const char *preloaded = std::getenv("LD_PRELOAD");
    return {std::string("LD_PRELOAD=") + DOUBLE_BUFFER_ONLY +
            (preloaded && *preloaded ? std::string(":") + preloaded : "")};
}

std::string BufferingName(const ::testing::TestParamInfo<Buffering> &info)
{
    return info.param == SINGLE_BUFFERED ? "SingleBuffered" : "DoubleBufferedOnly";
}

// Starts the program several times on the display and checks each first
// frame against the snapshot tool's at the size the window was given.
void ExpectExactFirstFrames(Display *display, const std::string &displayName, Buffering buffering)
{
    for (int start = 0; start < kStarts; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        Child program = StartChild({ProgramUnderTest()}, displayName, EnvironmentFor(buffering));
        Window window = WaitForWindow(display, "Halvenor", kTimeoutMs);
        ASSERT_NE(window, 0u) << program.errText;
        Image shown = WaitForCubePicture(display, window, kFrameTimeoutMs);
        Geometry client = ClientGeometry(display, window);
        ASSERT_EQ(shown.width, client.width);
        ASSERT_EQ(shown.height, client.height);
        EXPECT_NE(client.width, 250) << "the manager did not resize the window";
        Image rendered = SnapshotFrame(client.width, client.height);
        EXPECT_EQ(PixelsDiffering(shown, rendered), 0)
            << "of " << client.width * client.height << " pixels at " << client.width << "x"
            << client.height;
        StopChild(program);
        // The next start must find a new window, not this one going away.
        WaitUntil([&] { return WaitForWindow(display, "Halvenor", 1) == 0; }, kTimeoutMs);
    }
}

// A display of the test's own whose manager resizes every window to 640 x
// 360 when it is mapped, a moment after the program has bound its context.
class ResizingManagerTest : public ::testing::TestWithParam<Buffering>
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartPrivateDisplay(server, {"--no-wm"}));
        display = OpenNamedDisplay(server.name);
        ASSERT_NE(display, nullptr);
        manager = StartChild(
            {RESIZING_WM, std::to_string(kGivenWidth) + "x" + std::to_string(kGivenHeight)},
            server.name);
        ASSERT_TRUE(WaitForOutputLines(manager, 1, kTimeoutMs)) << manager.errText;
        ASSERT_EQ(OutputLines(manager), Lines{"ready"});
    }
    void TearDown() override
    {
        StopChild(manager);
        if (display)
            CloseTestDisplay(display);
        StopPrivateDisplay(server);
    }

    PrivateDisplay server;
    Display *display = nullptr;
    Child manager;
};

TEST_P(ResizingManagerTest, EveryFirstFrameIsExactAtTheGivenSize)
{
    ExpectExactFirstFrames(display, server.name, GetParam());
}

// The handlers see the size asked for, then the size given, and paint once;
// afterwards every exposure paints again, as before.
TEST_P(ResizingManagerTest, ProbeReshapesToTheGivenSizePaintsOnceThenOncePerExposure)
{
    Child probe = StartChild({TOOLKIT_PROBE}, server.name, EnvironmentFor(GetParam()));
    Window window = WaitForWindow(display, kProbeTitle, kTimeoutMs);
    ASSERT_NE(window, 0u) << probe.errText;
    WaitForOutputLines(probe, 3, kTimeoutMs);
    SettleChild(probe, 400, kTimeoutMs);
    EXPECT_EQ(OutputLines(probe), (Lines{"reshape 250 250", "reshape 640 360", "paint"}))
        << probe.errText;
    for (int uncover = 1; uncover <= 2; ++uncover) {
        ASSERT_TRUE(CoverAndUncover(display, window));
        WaitForOutputLines(probe, 3 + uncover, kTimeoutMs);
        SettleChild(probe, 400, kTimeoutMs);
        EXPECT_EQ(OutputLines(probe).size(), 3u + uncover) << "one paint per exposure";
        EXPECT_EQ(OutputLines(probe).back(), "paint");
    }
    StopChild(probe);
}

INSTANTIATE_TEST_SUITE_P(Buffering, ResizingManagerTest,
                         ::testing::Values(SINGLE_BUFFERED, DOUBLE_BUFFERED_ONLY), BufferingName);

// On the shared display under a tiling manager, which gives each window
// the whole screen: what the tests of placement and picture check
// elsewhere, with the size it gives in place of the size asked for.
class TiledWindowTest : public ::testing::TestWithParam<Buffering>
{
  protected:
    void SetUp() override
    {
        display = OpenTestDisplay();
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override { CloseTestDisplay(display); }

    Display *display = nullptr;
};

TEST_P(TiledWindowTest, EveryFirstFrameIsExactAtTheTiledSize)
{
    ExpectExactFirstFrames(display, TestDisplayName(), GetParam());
}

TEST_P(TiledWindowTest, ProbeReshapesToTheTileAndPaintsOnce)
{
    Child probe = StartChild({TOOLKIT_PROBE}, TestDisplayName(), EnvironmentFor(GetParam()));
    Window window = WaitForWindow(display, kProbeTitle, kTimeoutMs);
    ASSERT_NE(window, 0u) << probe.errText;
    WaitForOutputLines(probe, 3, kTimeoutMs);
    SettleChild(probe, 400, kTimeoutMs);
    Geometry client = ClientGeometry(display, window);
    EXPECT_EQ(OutputLines(probe), (Lines{"reshape 250 250",
                                         "reshape " + std::to_string(client.width) + " " +
                                             std::to_string(client.height),
                                         "paint"}))
        << probe.errText;
    // The tile is the screen (1280 x 1024), less the manager's title bar
    // and borders.
    EXPECT_GT(client.width, 1200);
    EXPECT_GT(client.height, 950);
    StopChild(probe);
}

INSTANTIATE_TEST_SUITE_P(Buffering, TiledWindowTest,
                         ::testing::Values(SINGLE_BUFFERED, DOUBLE_BUFFERED_ONLY), BufferingName);

} // namespace
