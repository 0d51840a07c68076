// The offscreen renderer's frame, which a window must show pixel for pixel.
#pragma once

#include "tests/support/image.h"

// What halvenor-snapshot renders at this size (an empty image if it fails,
// with a GoogleTest failure saying why).
Image SnapshotPicture(int width, int height);

// Pixels that differ between two pictures of one size; -1 when their sizes
// differ.
int PixelsDiffering(const Image &a, const Image &b);
