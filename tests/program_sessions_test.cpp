// The program itself on each display system: every way out of
// tests/support/ending_cases.h as a row, on the sessions that the toolkit's
// contract runs its probe on (tests/support/probe_session.h), here running
// the program in the probe's place; and, on Linux, what it keeps out of its
// process. What is one display system's own (the title and the frame, the
// picture after resizes, the output's scale, the DPI, the error box) is
// program_test's, wayland_test's and windows_test's.
#include "tests/support/child_process.h"
#include "tests/support/cube_picture.h"
#include "tests/support/ending_cases.h"
#include "tests/support/probe_session.h"
#include "tests/support/program_run.h"
#include "tests/support/snapshot_frame.h"
#include "tests/support/waiting.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <string>
#include <vector>

namespace
{

constexpr int kTimeoutMs = 20000;

// What SDL and what it brings (sound, the session bus, libdecor, X
// extensions, Wayland) would map into the process: the program loads SDL's
// module only for the "Error" box, so a normal run maps none of them, except
// what a display system's own backend needs.
const char *const kSdlLibraries[] = {
    "libSDL2",       "libhalvenor-sdl", "libasound",   "libpulse",  "libdbus-1",    "libsndfile",
    "libFLAC",       "libvorbis",       "libogg",      "libopus",   "libmpg123",    "libmp3lame",
    "libsamplerate", "libasyncns",      "libsystemd",  "libgcrypt", "libgpg-error", "liblz4",
    "libcap.",       "libdecor",        "libXcursor",  "libXi.",    "libXss",       "libXrandr",
    "libXrender",    "libxkbcommon",    "libwayland-", "libgbm",
};

// A display system the program runs on, and what it may do there.
struct ProgramSession {
    const SessionKind *kind;
    // The idle measure: how long the program may finish what it had in
    // hand, and the clock ticks it may use after. Under Wine, one: the
    // kernel counts in whole ticks, and the process is Wine's as well as
    // the program's.
    int idleSettleMs;
    long idleTicksAllowed;
    // On Linux, the libraries that show the process is on this display
    // system's backend, and those of kSdlLibraries that the backend needs
    // itself (on Wayland, Mesa's EGL maps libgbm and libwayland-server, and
    // the keyboard compiles its keymap with libxkbcommon at the first key);
    // empty under Wine, whose process maps Wine's own.
    std::vector<const char *> backendLibraries;
    std::vector<const char *> backendNeeds;
};

const ProgramSession kProgramSessions[] = {
    {&kX11Session, 500, 0, {"libGLX"}, {}},
    {&kWaylandSession,
     500,
     0,
     {"libhalvenor-wayland", "libEGL"},
     {"libwayland-client", "libwayland-egl", "libwayland-server", "libxkbcommon", "libgbm"}},
    {&kWineI686Session, 1000, 1, {}, {}},
    {&kWineX8664Session, 1000, 1, {}, {}},
};

// A session, and the way out its test takes: an Escape row, a close row,
// or neither for the idle measure.
struct ProgramCase {
    const ProgramSession *session;
    const EscapeCase *escape = nullptr;
    const CloseCase *close = nullptr;
};

void PrintTo(const ProgramCase &programCase, std::ostream *out)
{
    *out << programCase.session->kind->name;
    if (programCase.escape)
        *out << ", " << programCase.escape->name;
    if (programCase.close)
        *out << ", " << programCase.close->name;
}

// Named after the session ("X11"), and the way out after it
// ("X11_Shift_Escape"), so that CMake picks each session's tests by name.
std::string CaseName(const ::testing::TestParamInfo<ProgramCase> &info)
{
    std::string name = info.param.session->kind->name;
    if (info.param.escape)
        name += std::string("_") + info.param.escape->name;
    if (info.param.close)
        name += std::string("_") + info.param.close->name;
    return name;
}

class ProgramSessionTest : public ::testing::TestWithParam<ProgramCase>
{
  protected:
    void SetUp() override
    {
        session = kind().openProgram();
        ASSERT_TRUE(session->Start());
        ASSERT_NO_FATAL_FAILURE(ExpectTheSnapshotFrame());
    }

    const SessionKind &kind() { return *GetParam().session->kind; }
    // The session runs the program where the contract's runs the probe.
    Child &program() { return session->probe; }

    // Waits until the window shows exactly what halvenor-snapshot renders
    // at the window's size (the manager's choice, under a tiling one).
    void ExpectTheSnapshotFrame()
    {
        Image shown, rendered;
        WaitUntil(
            [&] {
                shown = session->Capture();
                if (shown.width < 1 || shown.height < 1)
                    return false;
                if (shown.width != rendered.width || shown.height != rendered.height)
                    rendered = SnapshotFrame(shown.width, shown.height);
                return PixelsDiffering(shown, rendered) == 0;
            },
            kTimeoutMs);
        ASSERT_EQ(PixelsDiffering(shown, rendered), 0)
            << "at " << shown.width << " x " << shown.height << ": " << program().errText;
        ExpectCubePicture(shown);
    }

    // Waits until it has ended with status 0, having printed nothing, and
    // its window is gone.
    void ExpectEndedWithStatusZeroAndTheWindowGone()
    {
        EXPECT_EQ(ExitCode(program(), kTimeoutMs), 0) << program().errText;
        EXPECT_EQ(program().outText + program().errText, "");
        EXPECT_TRUE(WaitUntil([&] { return !session->WindowShown(); }, kTimeoutMs));
    }

    std::unique_ptr<ProbeSession> session;
};

std::vector<ProgramCase> EachSessionWithEachEscape()
{
    std::vector<ProgramCase> cases;
    for (const ProgramSession &session : kProgramSessions)
        for (const EscapeCase &escape : kEscapeCases)
            cases.push_back({&session, &escape});
    return cases;
}

TEST_P(ProgramSessionTest, EscapeEndsWithStatusZeroAndTheWindowGone)
{
    session->PressEscape(GetParam().escape->held);
    ExpectEndedWithStatusZeroAndTheWindowGone();
}

INSTANTIATE_TEST_SUITE_P(Escape, ProgramSessionTest,
                         ::testing::ValuesIn(EachSessionWithEachEscape()), CaseName);

// The close box, SIGINT and SIGTERM (where it is a close request).
class ProgramCloseTest : public ProgramSessionTest
{
  protected:
    void SetUp() override
    {
        if (GetParam().close->signal == SIGTERM && !kind().terminateSignalCloses)
            GTEST_SKIP() << "SIGTERM is no close request on " << kind().name;
        ProgramSessionTest::SetUp();
    }
};

std::vector<ProgramCase> EachSessionWithEachClose()
{
    std::vector<ProgramCase> cases;
    for (const ProgramSession &session : kProgramSessions)
        for (const CloseCase &close : kCloseCases)
            cases.push_back({&session, nullptr, &close});
    return cases;
}

TEST_P(ProgramCloseTest, EndsWithStatusZeroAndTheWindowGone)
{
    const CloseCase &close = *GetParam().close;
    if (close.signal)
        kill(program().pid, close.signal);
    else
        session->Close();
    ExpectEndedWithStatusZeroAndTheWindowGone();
}

INSTANTIATE_TEST_SUITE_P(Close, ProgramCloseTest, ::testing::ValuesIn(EachSessionWithEachClose()),
                         CaseName);

// Each session alone.
class ProgramIdleTest : public ProgramSessionTest
{
};

std::vector<ProgramCase> EachSession()
{
    std::vector<ProgramCase> cases;
    for (const ProgramSession &session : kProgramSessions)
        cases.push_back({&session});
    return cases;
}

TEST_P(ProgramIdleTest, UsesNoProcessorTimeWhileIdle)
{
    const ProgramSession &row = *GetParam().session;
    long used = TicksUsedWhileIdle(program().pid, row.idleSettleMs);
    EXPECT_LE(used, row.idleTicksAllowed) << used << " clock ticks of processor time in 5 s idle";
    EXPECT_EQ(ExitCode(program(), 0), -1) << "ended";
    EXPECT_EQ(program().outText + program().errText, "");
}

INSTANTIATE_TEST_SUITE_P(Sessions, ProgramIdleTest, ::testing::ValuesIn(EachSession()), CaseName);

// On Linux only: a Wine process maps Wine's own libraries.
class ProgramLibrariesTest : public ProgramSessionTest
{
};

std::vector<ProgramCase> EachLinuxSession()
{
    std::vector<ProgramCase> cases;
    for (const ProgramSession &session : kProgramSessions)
        if (!session.backendLibraries.empty())
            cases.push_back({&session});
    return cases;
}

TEST_P(ProgramLibrariesTest, LoadsNoneOfSdl)
{
    const ProgramSession &row = *GetParam().session;
    std::set<std::string> libraries = MappedLibraries(program().pid);
    for (const char *backend : row.backendLibraries)
        ASSERT_TRUE(HasLibrary(libraries, backend)) << "not on this backend: no " << backend;
    for (const std::string &library : libraries) {
        bool needed = false;
        for (const char *own : row.backendNeeds)
            needed = needed || library.rfind(own, 0) == 0;
        for (const char *prefix : kSdlLibraries)
            EXPECT_TRUE(needed || library.rfind(prefix, 0) != 0) << library << " is loaded";
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, ProgramLibrariesTest, ::testing::ValuesIn(EachLinuxSession()),
                         CaseName);

} // namespace
