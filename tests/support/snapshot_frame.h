// The reference picture: what halvenor-snapshot renders offscreen, which a
// window showing the scene must match pixel for pixel.
#pragma once

#include "tests/support/image.h"

// halvenor-snapshot's frame at this size in pixels; an empty Image (and a
// test failure) when the tool fails.
Image SnapshotFrame(int width, int height);
