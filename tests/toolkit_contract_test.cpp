// The toolkit's contract, checked on every display system alike: which
// handler calls each window event gives, and how the program ends. The
// probe prints a line for each handler call; each session acts on its window
// as a user, the window manager or the compositor would.
#include "tests/support/ending_cases.h"
#include "tests/support/probe_session.h"
#include "tests/support/program_run.h"
#include "tests/support/waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>

using Lines = std::vector<std::string>;

namespace
{

// Every display system the contract runs on; CMake runs each one's tests
// (those named after it) under its own fixture.
const SessionKind *const kSessions[] = {&kX11Session,         &kWaylandSession,
                                        &kWineI686Session,    &kWineX8664Session,
                                        &kWebChromiumSession, &kWebFirefoxSession};

// Long enough for the server, the window manager and the program to pass
// every consequence of an action along.
constexpr int kQuietMs = 400;
// How long a burst is held back from the probe.
constexpr int kHeldMs = 1000;
constexpr int kTimeoutMs = 10000;

// What the probe paints: its clear colour, all over. (One step of rounding
// either way is the GL's own.)
constexpr Pixel kProbeColour = {0, 128, 255};
constexpr int kColourTolerance = 2;

// A session, and for the close requests which of them (one test each, so
// that a way a display system lacks shows as skipped).
struct ContractCase {
    const SessionKind *kind;
    const CloseCase *close = nullptr;
};

std::vector<ContractCase> EachSession()
{
    std::vector<ContractCase> cases;
    for (const SessionKind *kind : kSessions)
        cases.push_back({kind});
    return cases;
}

void PrintTo(const ContractCase &contractCase, std::ostream *out)
{
    *out << contractCase.kind->name;
    if (contractCase.close)
        *out << ", " << contractCase.close->name;
}

// Named after the session ("X11"), and the close request after it
// ("X11_SIGINT"), so that CMake picks each session's tests by name.
std::string CaseName(const ::testing::TestParamInfo<ContractCase> &info)
{
    return std::string(info.param.kind->name) +
           (info.param.close ? std::string("_") + info.param.close->name : "");
}

class ToolkitContract : public ::testing::TestWithParam<ContractCase>
{
  protected:
    void SetUp() override
    {
        session = kind().open();
        ASSERT_NO_FATAL_FAILURE(StartProbe());
    }

    // A fresh probe, past its start-up reshape and paint.
    void StartProbe()
    {
        taken = 0;
        ASSERT_TRUE(session->Start());
        ASSERT_TRUE(Settle(2)) << probe().errText;
        taken = OutputLines(probe()).size();
    }

    Child &probe() { return session->probe; }
    const SessionKind &kind() { return *GetParam().kind; }

    // Waits for the lines expected since the last NewLines, then until the
    // probe has been quiet for a while, so that extra lines are seen too;
    // false if it died.
    bool Settle(size_t expected)
    {
        WaitForOutputLines(probe(), taken + expected, kTimeoutMs);
        SettleChild(probe(), kQuietMs, kTimeoutMs);
        return probe().pid > 0 && waitpid(probe().pid, nullptr, WNOHANG) == 0;
    }

    // The lines printed since the last call.
    Lines NewLines()
    {
        Lines all = OutputLines(probe());
        Lines fresh(all.begin() + static_cast<long>(taken), all.end());
        taken = all.size();
        return fresh;
    }

    // Standard error holds the surface line and nothing else.
    void ExpectOnlyTheSurfaceLine()
    {
        const std::string &text = probe().errText;
        EXPECT_EQ(text.rfind(kind().surfaceLine, 0), 0u) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }

    // Waits until the window shows the probe's colour all over, at this
    // size; the number of pixels that still do not (-1: another size).
    int PixelsNotShowingTheProbe(int width, int height)
    {
        Image expected = FilledImage(width, height, kProbeColour);
        int wrong = -1;
        WaitUntil(
            [&] {
                wrong = PixelsDiffering(session->Capture(), expected, kColourTolerance);
                return wrong == 0;
            },
            kTimeoutMs);
        return wrong;
    }

    std::unique_ptr<ProbeSession> session;
    size_t taken = 0;
};

TEST_P(ToolkitContract, StartUpReshapesOnceThenPaintsOnce)
{
    EXPECT_EQ(OutputLines(probe()), (Lines{"reshape 250 250", "paint"})) << probe().errText;
    // Single-buffered where the display system has it, with the depth buffer.
    ExpectOnlyTheSurfaceLine();
    EXPECT_EQ(PixelsNotShowingTheProbe(250, 250), 0);
}

TEST_P(ToolkitContract, EachSizeChangeReshapesAndPaintsOnce)
{
    // 1 x 1 is below what a window with a caption keeps on Windows, which
    // holds room for its buttons: there the reshape is to the size it keeps.
    const struct {
        int width, height;
        bool belowAKeptMinimum;
    } sizes[] = {{400, 300, false}, {120, 500, false}, {1, 1, true}, {250, 250, false}};
    Image before = session->Capture();
    for (const auto &size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        session->Resize(size.width, size.height);
        Settle(2);
        Image shown = session->Capture();
        if (size.belowAKeptMinimum && kind().keepsAMinimumSize) {
            EXPECT_GE(shown.width, size.width);
            EXPECT_GE(shown.height, size.height);
        } else {
            EXPECT_EQ(shown.width, size.width);
            EXPECT_EQ(shown.height, size.height);
        }
        std::string reshape =
            "reshape " + std::to_string(shown.width) + " " + std::to_string(shown.height);
        Lines lines = NewLines();
        bool grew = shown.width > before.width || shown.height > before.height;
        if (grew && kind().growingMayExposeAgain && lines == Lines{reshape, "paint", "paint"})
            lines.pop_back();
        EXPECT_EQ(lines, (Lines{reshape, "paint"}));
        before = shown;
    }
}

// A burst that reaches the probe all at once (held back, as it is behind a
// long frame) is handled before one settle: one reshape, to the last size,
// and one paint. Were each size acted on as it came, every one would show.
TEST_P(ToolkitContract, BurstOfSizeChangesPaintsOnlyTheFinalSize)
{
    bool held = session->HoldEvents();
    for (int width = 260; width <= 450; width += 10)
        session->Resize(width, 300);
    // Sway 1.7 now and then drops the last of a quick series of resizes (its
    // own tree then keeps the one before); asking once more, as the last step
    // of a drag would, settles it on the intended size. A size the window
    // already has tells the program nothing.
    session->Resize(450, 300);
    if (held) {
        EXPECT_TRUE(session->WaitForSize(450, 300));
        // Long enough for the display system to send all of it: sway sends
        // the next configure once it stops waiting for the held client's
        // answer to the last.
        Pause(kHeldMs);
        session->ReleaseEvents();
    }
    Settle(2);
    Lines lines = NewLines();
    if (held) {
        if (kind().growingMayExposeAgain && lines == Lines{"reshape 450 300", "paint", "paint"})
            lines.pop_back();
        EXPECT_EQ(lines, (Lines{"reshape 450 300", "paint"}));
    } else {
        // The page reads each size as it comes, in frames of its own.
        ExpectBurstOutcome(lines, "reshape 450 300");
    }
    EXPECT_EQ(PixelsNotShowingTheProbe(450, 300), 0);
    ExpectOnlyTheSurfaceLine();
}

// Where a compositor keeps the window's contents, uncovering it exposes
// nothing and there is nothing to paint; elsewhere the exposure paints once.
// Either way the window shows its picture afterwards.
TEST_P(ToolkitContract, UncoveringPaintsOnceWhenExposedWithoutReshaping)
{
    bool exposed = session->CoverAndUncover();
    ASSERT_TRUE(Settle(exposed ? 1 : 0)) << "the probe ended";
    EXPECT_EQ(NewLines(), exposed ? Lines{"paint"} : Lines{});
    // At whatever size the window has: a tiling manager chose its own.
    Image shown = session->Capture();
    EXPECT_EQ(PixelsNotShowingTheProbe(shown.width, shown.height), 0);
}

TEST_P(ToolkitContract, OtherKeysAndTheMouseDoNothing)
{
    session->UseOtherInput();
    ASSERT_TRUE(Settle(0)) << "the probe ended";
    EXPECT_EQ(NewLines(), Lines{});
    // Escape still works after them, and ends inside the toolkit.
    session->PressEscape({});
    EXPECT_EQ(ExitCode(probe(), kTimeoutMs), 0);
    EXPECT_EQ(NewLines(), Lines{});
    ExpectOnlyTheSurfaceLine();
}

TEST_P(ToolkitContract, EscapeEndsTheProcessAtOnceWithStatusZero)
{
    for (const EscapeCase &escape : kEscapeCases) {
        SCOPED_TRACE(escape.name);
        if (probe().pid < 0) {
            ASSERT_NO_FATAL_FAILURE(StartProbe());
        }
        session->PressEscape(escape.held);
        EXPECT_EQ(ExitCode(probe(), kTimeoutMs), 0);
        // Ended inside the toolkit: the loop never returned.
        EXPECT_EQ(NewLines(), Lines{});
        ExpectOnlyTheSurfaceLine();
        session->Stop();
    }
}

TEST_P(ToolkitContract, IdleUsesNoCpu)
{
    EXPECT_EQ(session->WorkWhileIdle(), 0);
    ASSERT_TRUE(Settle(0)) << "the probe ended";
    EXPECT_EQ(NewLines(), Lines{});
}

INSTANTIATE_TEST_SUITE_P(Sessions, ToolkitContract, ::testing::ValuesIn(EachSession()), CaseName);

// The close box, SIGINT and SIGTERM alike destroy the window and return
// from the loop.
class CloseContract : public ToolkitContract
{
  protected:
    void SetUp() override
    {
        if (GetParam().close->signal == SIGTERM && !kind().terminateSignalCloses)
            GTEST_SKIP() << "SIGTERM is no close request on " << kind().name;
        ToolkitContract::SetUp();
    }
};

std::vector<ContractCase> EachSessionWithEachClose()
{
    std::vector<ContractCase> cases;
    for (const SessionKind *kind : kSessions)
        for (const CloseCase &close : kCloseCases)
            cases.push_back({kind, &close});
    return cases;
}

TEST_P(CloseContract, ReturnsFromTheLoopAndEndsWithStatusZero)
{
    const CloseCase &close = *GetParam().close;
    if (close.signal)
        kill(probe().pid, close.signal);
    else
        session->Close();
    EXPECT_EQ(ExitCode(probe(), kTimeoutMs), 0);
    EXPECT_EQ(NewLines(), (Lines{"loop returned"}));
    ExpectOnlyTheSurfaceLine();
    EXPECT_TRUE(WaitUntil([&] { return !session->WindowShown(); }, kTimeoutMs));
}

INSTANTIATE_TEST_SUITE_P(Sessions, CloseContract, ::testing::ValuesIn(EachSessionWithEachClose()),
                         CaseName);

// Only where the display system has a minimised state.
class MinimiseContract : public ToolkitContract
{
};

std::vector<ContractCase> SessionsThatMinimise()
{
    std::vector<ContractCase> cases;
    for (const SessionKind *kind : kSessions)
        if (kind->canMinimise)
            cases.push_back({kind});
    return cases;
}

TEST_P(MinimiseContract, MinimiseReshapesToZeroAndRestorePaintsAgain)
{
    session->Resize(320, 240);
    Settle(2);
    NewLines();
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        session->Minimise();
        Settle(1);
        ASSERT_EQ(NewLines(), (Lines{"reshape 0 0"}));
        session->Restore();
        Settle(2);
        ASSERT_EQ(NewLines(), (Lines{"reshape 320 240", "paint"}));
    }
}

TEST_P(MinimiseContract, SizeChangedWhileMinimisedArrivesOnRestoreWithOnePaint)
{
    session->Minimise();
    Settle(1);
    ASSERT_EQ(NewLines(), (Lines{"reshape 0 0"}));
    session->Resize(400, 300);
    ASSERT_TRUE(session->WaitForSize(400, 300));
    Settle(0);
    EXPECT_EQ(NewLines(), Lines{}) << "handlers called while minimised";

    session->Restore();
    Settle(2);
    EXPECT_EQ(NewLines(), (Lines{"reshape 400 300", "paint"}));
    EXPECT_EQ(PixelsNotShowingTheProbe(400, 300), 0) << "of 120000 still show the old frame";
}

INSTANTIATE_TEST_SUITE_P(Sessions, MinimiseContract, ::testing::ValuesIn(SessionsThatMinimise()),
                         CaseName);

} // namespace
