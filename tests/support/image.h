// An RGB picture, top row first, as the tests compare them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Pixel {
    int red, green, blue;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    Pixel At(int x, int y) const
    {
        const std::uint8_t *p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

// A width x height picture of one colour, to compare a cleared window with.
Image FilledImage(int width, int height, Pixel colour);

// How many pixels of two pictures differ by more than tolerance on some
// channel; -1 when their sizes differ, so that 0 means "the same picture".
int PixelsDiffering(const Image &a, const Image &b, int tolerance = 0);
