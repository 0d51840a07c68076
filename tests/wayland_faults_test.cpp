// The program on Wayland compositors other than the shared working one, and
// with settings it must refuse: no compositor at the named socket, display
// system names it does not know, a compositor with no seat, one that goes
// away, and one that refuses a request. Each ends the right way: a window
// that works where it can, else one line and status 1.
#include "tests/support/program_run.h"
#include "tests/support/toolkit_probe.h"
#include "tests/support/waiting.h"
#include "tests/support/wayland_session.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

using Lines = std::vector<std::string>;

namespace
{

constexpr int kTimeoutMs = 10000;
constexpr int kQuietMs = 400;
const char *const kProgramTitle = "Halvenor";

TEST(WaylandRefusals, NoCompositorAtTheNamedSocketGetsOneLineAndStatusOne)
{
    Child program = StartChild({ProgramUnderTest()}, "",
                               {"WAYLAND_DISPLAY=/nonexistent/wayland-0", "XDG_RUNTIME_DIR="});
    EXPECT_EQ(ExitCode(program, kTimeoutMs), 1);
    EXPECT_EQ(LineCount(program.errText), 1) << program.errText;
}

TEST(WaylandRefusals, DisplayOverridesOtherThanX11OrWaylandGetOneLineAndStatusOne)
{
    Compositor sway;
    ASSERT_TRUE(SharedCompositor(sway));
    for (const char *system : {"offscreen", "dummy", "kmsdrm", "waylnd"}) {
        SCOPED_TRACE(system);
        std::vector<std::string> environment = ClientEnvironment(sway);
        environment.push_back(std::string("HALVENOR_DISPLAY=") + system);
        Child program = StartChild({ProgramUnderTest()}, "", environment);
        EXPECT_EQ(ExitCode(program, kTimeoutMs), 1);
        EXPECT_EQ(LineCount(program.errText), 1) << program.errText;
        EXPECT_NE(program.errText.find("x11"), std::string::npos) << program.errText;
        EXPECT_NE(program.errText.find("wayland"), std::string::npos) << program.errText;
        StopChild(program);
    }
}

// weston's headless backend announces no seat at all: the window opens
// there (full screen, in weston's kiosk shell) and a close ends it with 0.
TEST(WaylandWithoutSeat, OpensThePaintedWindowAndClosesWithStatusZero)
{
    Compositor weston;
    ASSERT_TRUE(StartCompositor(weston, "weston"));
    Child probe = StartChild({TOOLKIT_PROBE}, "", ClientEnvironment(weston));
    EXPECT_TRUE(WaitForOutputLines(probe, 2, kTimeoutMs)) << probe.errText;
    SettleChild(probe, kQuietMs, kTimeoutMs);
    Lines lines = OutputLines(probe);
    ASSERT_EQ(lines.size(), 2u) << probe.errText;
    EXPECT_EQ(lines[0].rfind("reshape ", 0), 0u);
    EXPECT_EQ(lines[1], "paint");
    kill(probe.pid, SIGTERM);
    EXPECT_EQ(ExitCode(probe, kTimeoutMs), 0);
    EXPECT_EQ(OutputLines(probe).back(), "loop returned");
    EXPECT_EQ(probe.errText, std::string(kDoubleBufferedSurface) + "\n");
    StopChild(probe);
    StopCompositor(weston);
}

// The compositor killed while the window is open: one line, status 1.
TEST(WaylandCompositorGone, EndsWithOneLineAndStatusOne)
{
    Compositor own;
    ASSERT_TRUE(StartCompositor(own, "sway"));
    Child program = StartChild({ProgramUnderTest()}, "", ClientEnvironment(own));
    EXPECT_TRUE(WaitForTitle(own, kProgramTitle, true, kTimeoutMs)) << program.errText;
    Pause(200);
    kill(own.pid, SIGKILL);
    EXPECT_EQ(ExitCode(program, kTimeoutMs), 1);
    EXPECT_EQ(program.errText.rfind("Halvenor: lost the connection to the Wayland compositor ", 0),
              0u)
        << program.errText;
    EXPECT_EQ(LineCount(program.errText), 1) << program.errText;
    StopChild(program);
    StopCompositor(own);
}

// The compositor ends the connection over a refused request: one line that
// says so, and status 1.
TEST(WaylandProtocolError, EndsWithOneLineAndStatusOne)
{
    Compositor sway;
    ASSERT_TRUE(SharedCompositor(sway));
    std::vector<std::string> environment = ClientEnvironment(sway);
    // Added to what is preloaded already (the sanitizers' helper, if any).
    const char *preloaded = std::getenv("LD_PRELOAD");
    environment.push_back(std::string("LD_PRELOAD=") + REFUSED_REQUEST +
                          (preloaded && *preloaded ? std::string(":") + preloaded : ""));
    Child program = StartChild({ProgramUnderTest()}, "", environment);
    EXPECT_EQ(ExitCode(program, kTimeoutMs), 1);
    EXPECT_EQ(program.errText.rfind("Halvenor: the Wayland compositor refused a request and closed "
                                    "the connection (protocol error ",
                                    0),
              0u)
        << program.errText;
    EXPECT_EQ(LineCount(program.errText), 1) << program.errText;
    StopChild(program);
}

} // namespace
