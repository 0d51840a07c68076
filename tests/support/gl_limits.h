// What the GL on this machine can draw, for tests that push a window past it.
#pragma once

// The GL's largest viewport in pixels, as the same Mesa reports it in an
// offscreen context; 0 x 0 when none can be made.
struct ViewportLimit {
    int width, height;
};
ViewportLimit LargestViewport();
