// A test fixture for one program's window on the shared headless sway: it
// starts the program, checks the exact picture, and puts the output's scale
// back afterwards.
#pragma once

#include "tests/support/child_process.h"
#include "tests/support/waiting.h"
#include "tests/support/wayland_session.h"

#include <gtest/gtest.h>

class SwayWindowTest : public ::testing::Test
{
  protected:
    static constexpr int kTimeoutMs = 10000;

    void SetUp() override { ASSERT_TRUE(SharedCompositor(sway)) << "run the tests through ctest"; }

    void TearDown() override
    {
        StopChild(child);
        StopKeyboard(keyboard);
        SwayCommand(sway, "output HEADLESS-1 scale 1");
    }

    // Starts the program (after the test's keyboard, if it has one) and
    // waits for its window.
    void Start(const std::string &path, const char *title)
    {
        child = StartChild({path}, "", ClientEnvironment(sway));
        ASSERT_TRUE(WaitForTitle(sway, title, true, kTimeoutMs)) << child.errText;
    }

    // Waits until the window's corner of the output shows exactly the
    // expected frame; the frame's size is in pixels, the window's in
    // logical units.
    void ExpectShows(const Image &expected, int width, int height)
    {
        Image shown;
        WaitUntil(
            [&] {
                shown = CaptureCorner(sway, width, height);
                return PixelsDiffering(shown, expected) == 0;
            },
            kTimeoutMs);
        ASSERT_EQ(shown.width, expected.width);
        ASSERT_EQ(shown.height, expected.height);
        EXPECT_EQ(PixelsDiffering(shown, expected), 0);
    }

    Compositor sway;
    VirtualKeyboard keyboard;
    Child child;
};
