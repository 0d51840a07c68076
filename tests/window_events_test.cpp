// The event policy every backend shares: which handler calls a sequence of
// notes gives, whatever display system the notes come from.
#include "toolkit/backend/window_events.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

namespace
{

std::vector<std::string> calls;

void RecordResize(int width, int height)
{
    calls.push_back("reshape " + std::to_string(width) + " " + std::to_string(height));
}

void RecordPaint(void)
{
    calls.push_back("paint");
}

// Also on standard error, where a death test can see it.
void RecordClose(void)
{
    calls.push_back("close");
    std::fputs("window closed\n", stderr);
}

using Calls = std::vector<std::string>;

// A run as X11 and Win32 have it: damage is reported by the display system,
// and the window is not shown until its first damage note.
void BeginReportedDamageRun(int width, int height)
{
    calls.clear();
    BeginWindowEvents({RecordResize, RecordPaint, width, height, false, RecordClose});
}

// A run as Wayland has it: each new size needs a paint by itself.
void BeginSelfDamageRun(int width, int height)
{
    calls.clear();
    BeginWindowEvents({RecordResize, RecordPaint, width, height, true, RecordClose});
}

TEST(WindowEvents, FirstReshapeComesAtOnceAndThePaintWithTheFirstDamage)
{
    BeginReportedDamageRun(250, 250);
    SettleWindowEvents();
    EXPECT_EQ(calls, Calls({"reshape 250 250"}));
    NoteDamage();
    SettleWindowEvents();
    EXPECT_EQ(calls, Calls({"reshape 250 250", "paint"}));
    EndWindowEvents();

    BeginSelfDamageRun(250, 250);
    SettleWindowEvents();
    EXPECT_EQ(calls, Calls({"reshape 250 250", "paint"}));
    EndWindowEvents();
}

TEST(WindowEvents, ABurstGivesOneReshapePerDistinctSizeAndOnePaint)
{
    BeginReportedDamageRun(250, 250);
    SettleWindowEvents();
    NoteDamage();
    SettleWindowEvents();
    calls.clear();

    // Everything noted between two settles counts once: only the last size.
    NoteSize(300, 200);
    NoteDamage();
    NoteSize(400, 300);
    NoteDamage();
    SettleWindowEvents();
    // The same size again, with no damage: nothing at all.
    NoteSize(400, 300);
    SettleWindowEvents();
    EXPECT_EQ(calls, Calls({"reshape 400 300", "paint"}));
    EXPECT_FALSE(SizeChangePending());
    NoteSize(500, 300);
    EXPECT_TRUE(SizeChangePending());
    EndWindowEvents();
}

TEST(WindowEvents, ANewSizeAlonePaintsOnlyWhenResizesDamage)
{
    const struct {
        const char *name;
        bool resizeDamages;
        Calls expected;
    } cases[] = {
        {"damage reported", false, {"reshape 300 200"}},
        {"damage from size", true, {"reshape 300 200", "paint"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        BeginWindowEvents({RecordResize, RecordPaint, 250, 250, c.resizeDamages, nullptr});
        NoteDamage();
        SettleWindowEvents();
        calls.clear();

        NoteSize(300, 200);
        SettleWindowEvents();
        EXPECT_EQ(calls, c.expected);
        EndWindowEvents();
    }
}

TEST(WindowEvents, AFirstSizeOfZeroIsStillReported)
{
    for (bool resizeDamages : {false, true}) {
        SCOPED_TRACE(resizeDamages ? "damage from size" : "damage reported");
        calls.clear();
        BeginWindowEvents({RecordResize, RecordPaint, 0, 0, resizeDamages, nullptr});
        EXPECT_TRUE(SizeChangePending());
        SettleWindowEvents();
        EXPECT_EQ(calls.size(), resizeDamages ? 2u : 1u);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0], "reshape 0 0");
        EndWindowEvents();
    }
}

TEST(WindowEvents, ARestorePaintsUnlessTheWindowWasHiddenMeanwhile)
{
    const struct {
        const char *name;
        bool unmapped;
        Calls expected;
    } cases[] = {
        // A manager that keeps the window mapped sends no damage on restore.
        {"kept mapped", false, {"reshape 0 0", "reshape 250 250", "paint"}},
        // After an unmap the damage of the map paints it, nothing before.
        {"unmapped", true, {"reshape 0 0", "reshape 250 250"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BeginReportedDamageRun(250, 250);
        EXPECT_TRUE(Hidden()) << "not shown before its first damage";
        NoteDamage();
        EXPECT_FALSE(Hidden());
        SettleWindowEvents();
        calls.clear();

        if (c.unmapped)
            NoteHidden();
        NoteMinimised(true);
        SettleWindowEvents();
        NoteMinimised(false);
        SettleWindowEvents();
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(Hidden(), c.unmapped);
        EndWindowEvents();
    }
}

TEST(WindowEvents, MinimisedReshapesToZeroAndPaintsOnlyOnceRestored)
{
    const struct {
        const char *name;
        bool resizeDamages;
        Calls expected;
    } cases[] = {
        {"damage reported", false, {"reshape 0 0", "reshape 250 250", "paint"}},
        {"damage from size", true, {"reshape 0 0", "reshape 250 250", "paint"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        BeginWindowEvents({RecordResize, RecordPaint, 250, 250, c.resizeDamages, nullptr});
        SettleWindowEvents();
        calls.clear();

        NoteMinimised(true);
        NoteDamage(); // uncovered while minimised: nothing to paint yet
        SettleWindowEvents();
        EXPECT_FALSE(SizeChangePending()) << "nothing to wait for while minimised";
        NoteMinimised(false);
        SettleWindowEvents();
        EXPECT_EQ(calls, c.expected);
        EndWindowEvents();
    }
}

TEST(WindowEvents, AHiddenWindowWaitsForItsNextDamage)
{
    BeginReportedDamageRun(250, 250);
    SettleWindowEvents();
    NoteDamage();
    NoteHidden();
    SettleWindowEvents();
    EXPECT_EQ(calls, Calls({"reshape 250 250"}));
    NoteDamage();
    SettleWindowEvents();
    EXPECT_EQ(calls, Calls({"reshape 250 250", "paint"}));
    EndWindowEvents();
}

TEST(WindowEvents, NothingIsCalledOnceACloseIsAskedOrTheRunHasEnded)
{
    BeginReportedDamageRun(250, 250);
    SettleWindowEvents();
    NoteCloseRequest();
    EXPECT_TRUE(CloseRequested());
    NoteSize(400, 300);
    NoteDamage();
    SettleWindowEvents();
    EndWindowEvents();
    NoteDamage();
    SettleWindowEvents();
    EXPECT_EQ(calls, Calls({"reshape 250 250"}));
}

TEST(WindowEvents, EachRunStartsAfresh)
{
    BeginReportedDamageRun(400, 300);
    SettleWindowEvents();
    NoteMinimised(true);
    NoteCloseRequest();
    EndWindowEvents();

    // The same size as the last run delivered is still the first reshape of
    // this one, and nothing of the last run's state is left.
    BeginReportedDamageRun(400, 300);
    EXPECT_FALSE(CloseRequested());
    EXPECT_FALSE(Minimised());
    SettleWindowEvents();
    EXPECT_EQ(calls, Calls({"reshape 400 300"}));
    EndWindowEvents();
}

TEST(WindowEvents, ACloseAskedWhileTheWindowOpensEndsTheNextRun)
{
    EndWindowEvents();
    NoteCloseRequest();
    BeginReportedDamageRun(250, 250);
    EXPECT_TRUE(CloseRequested());
    SettleWindowEvents();
    EXPECT_EQ(calls, Calls());
    EndWindowEvents();
    EXPECT_FALSE(CloseRequested());
}

// llvmpipe's largest viewport.
constexpr int kLimit = 16384;

TEST(WindowEvents, BeyondTheDrawableLimitNothingIsCalledAndBackWithinReshapesAndPaintsOnce)
{
    const struct {
        const char *name;
        int width, height;
        bool beyond;
    } sizes[] = {
        {"largest X11 size", 32767, 32767, true},    {"just above", kLimit + 1, kLimit + 1, true},
        {"too wide", kLimit + 1, 300, true},         {"too tall", 300, kLimit + 1, true},
        {"the limit itself", kLimit, kLimit, false},
    };
    for (bool resizeDamages : {false, true}) {
        for (const auto &size : sizes) {
            SCOPED_TRACE(std::string(size.name) + (resizeDamages ? ", damage from size" : ""));
            calls.clear();
            NoteDrawableLimit(kLimit, kLimit);
            BeginWindowEvents({RecordResize, RecordPaint, 300, 300, resizeDamages, RecordClose});
            SettleWindowEvents();
            calls.clear();

            NoteSize(size.width, size.height);
            NoteDamage();
            SettleWindowEvents();
            std::string reshape =
                "reshape " + std::to_string(size.width) + " " + std::to_string(size.height);
            EXPECT_EQ(calls, size.beyond ? Calls{} : Calls({reshape, "paint"}));
            EXPECT_FALSE(SizeChangePending()) << "nothing to wait for";
            calls.clear();

            // Back at the size it had before: the view is set again all the
            // same. (A display system that reports damage reports the
            // resize's.)
            NoteSize(300, 300);
            if (!resizeDamages)
                NoteDamage();
            SettleWindowEvents();
            EXPECT_EQ(calls, Calls({"reshape 300 300", "paint"}));
            EndWindowEvents();
        }
    }
}

TEST(WindowEvents, TheDrawableLimitHoldsFromTheFirstSettleAndWhileMinimised)
{
    // Opened beyond it: the first reshape waits for a size within.
    NoteDrawableLimit(kLimit, kLimit);
    BeginSelfDamageRun(20000, 250);
    SettleWindowEvents();
    EXPECT_EQ(calls, Calls{});
    // Minimised, the program still hears of it; restored beyond, nothing.
    NoteMinimised(true);
    SettleWindowEvents();
    NoteMinimised(false);
    SettleWindowEvents();
    EXPECT_EQ(calls, Calls({"reshape 0 0"}));
    NoteSize(400, 250);
    SettleWindowEvents();
    EXPECT_EQ(calls, Calls({"reshape 0 0", "reshape 400 250", "paint"}));
    EndWindowEvents();

    // The limit was the context's: the next run has none until it notes one.
    BeginSelfDamageRun(20000, 250);
    SettleWindowEvents();
    EXPECT_EQ(calls, Calls({"reshape 20000 250", "paint"}));
    EndWindowEvents();
}

TEST(WindowEvents, EscapeClosesTheWindowAndEndsWithStatusZero)
{
    BeginReportedDamageRun(250, 250);
    EXPECT_EXIT(NoteEscape(), ::testing::ExitedWithCode(0), "window closed");
    EndWindowEvents();
}

} // namespace
