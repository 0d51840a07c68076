#include "tests/support/cube_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

bool Near(Pixel a, Pixel b)
{
    return std::abs(a.red - b.red) <= 2 && std::abs(a.green - b.green) <= 2 &&
           std::abs(a.blue - b.blue) <= 2;
}

namespace
{

// Where a point of eye space (x right, y up, in scene units) lands.
struct Projection {
    double centreX, centreY, pixelsPerUnit;
    int Column(double x) const { return static_cast<int>(centreX + x * pixelsPerUnit); }
    int Row(double y) const { return static_cast<int>(centreY - y * pixelsPerUnit); }
};

} // namespace

void ExpectCubePicture(const Image &image)
{
    ASSERT_GT(image.width, 0);
    ASSERT_GT(image.height, 0);
    const Projection view = {image.width / 2.0, image.height / 2.0,
                             std::min(image.width, image.height) / 250.0};

    // Centres of the visible faces after the two rotations.
    struct Sample {
        const char *face;
        double x, y;
        Pixel colour;
    } samples[] = {
        {"z = 50 (red)", 19.39, 0.10, kRedFace},
        {"x = -50 (green)", -43.19, -17.44, kGreenFace},
        {"y = 50 (blue)", -16.11, 46.86, kBlueFace},
        {"background", 0.0, 100.0, kBlack},
        {"background", 110.0, 0.0, kBlack},
    };
    for (const Sample &sample : samples) {
        Pixel seen = image.At(view.Column(sample.x), view.Row(sample.y));
        EXPECT_TRUE(Near(seen, sample.colour))
            << sample.face << " at (" << view.Column(sample.x) << ", " << view.Row(sample.y)
            << ") is " << seen.red << "," << seen.green << "," << seen.blue << " in " << image.width
            << "x" << image.height;
    }

    int left = image.width, right = -1, top = image.height, bottom = -1;
    int strays = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            Pixel p = image.At(x, y);
            if (Near(p, kBlack))
                continue;
            if (!Near(p, kRedFace) && !Near(p, kGreenFace) && !Near(p, kBlueFace))
                ++strays;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_EQ(strays, 0) << "pixels in none of the four colours, " << image.width << "x"
                         << image.height;
    ASSERT_GE(right, left) << "no cube in the picture";

    // The rotated cube spans 157.35 x 128.78 units around the centre.
    const double slack = 2.0;
    EXPECT_NEAR(right - left + 1, 157.35 * view.pixelsPerUnit, slack);
    EXPECT_NEAR(bottom - top + 1, 128.78 * view.pixelsPerUnit, slack);
    EXPECT_NEAR((left + right + 1) / 2.0, view.centreX, slack);
    EXPECT_NEAR((top + bottom + 1) / 2.0, view.centreY, slack);
}
