/*
 * Builds pictures of one colour and counts the pixels in which two pictures differ, both on
 * tightly packed RGB bytes.
 */
#include "tests/support/image.h"

#include <cstdlib>

Image FilledImage(int width, int height, Pixel colour)
{
    Image image;
    image.width = width;
    image.height = height;
    image.rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int i = 0; i < width * height; ++i)
        image.rgb.insert(image.rgb.end(), {static_cast<std::uint8_t>(colour.red),
                                           static_cast<std::uint8_t>(colour.green),
                                           static_cast<std::uint8_t>(colour.blue)});
    return image;
}

int PixelsDiffering(const Image &a, const Image &b, int tolerance)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            Pixel p = a.At(x, y), q = b.At(x, y);
            // A pixel counts once however many channels are off, and a difference equal to the
            // tolerance passes: with tolerance 2, 207 against 205 matches and 207 against 204 does
            // not.
            differing += std::abs(p.red - q.red) > tolerance ||
                         std::abs(p.green - q.green) > tolerance ||
                         std::abs(p.blue - q.blue) > tolerance;
        }
    return differing;
}
