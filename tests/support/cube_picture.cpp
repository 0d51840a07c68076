/*
 * Checks a captured frame against the geometry and colours of a correctly drawn cube. The expected
 * points are fixed in scene units and projected to the image's own size, so one set of numbers
 * serves all window sizes. ExpectCubePicture samples the face centres and the background first,
 * then scans the whole image for stray colours and for the cube's bounding box.
 */
#include "tests/support/cube_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

bool Near(Pixel a, Pixel b)
{
    return std::abs(a.red - b.red) <= 2 && std::abs(a.green - b.green) <= 2 &&
           std::abs(a.blue - b.blue) <= 2;
}

// The shorter side spans 250 units around the centre.
PicturePoint ProjectToPicture(int width, int height, double x, double y)
{
    // The shorter side sets the scale for both axes: at 500 x 300 a unit is 1.2 pixels, so the
    // front face's centre (19.39, 0.10) falls on pixel (273, 149). Y is subtracted because rows
    // count downwards.
    double pixelsPerUnit = std::min(width, height) / 250.0;
    return {static_cast<int>(width / 2.0 + x * pixelsPerUnit),
            static_cast<int>(height / 2.0 - y * pixelsPerUnit)};
}

void ExpectCubePicture(const Image &image)
{
    // An empty image has no pixels, so the samples below would read outside its buffer.
    ASSERT_GT(image.width, 0);
    ASSERT_GT(image.height, 0);
    const double pixelsPerUnit = std::min(image.width, image.height) / 250.0;

    // Centres of the visible faces after the two rotations.
    struct Sample {
        const char *face;
        double x, y;
        Pixel colour;
    } samples[] = {
        {"z = 50 (red)", kFrontFaceCentre[0], kFrontFaceCentre[1], kRedFace},
        {"x = -50 (green)", -43.19, -17.44, kGreenFace},
        {"y = 50 (blue)", -16.11, 46.86, kBlueFace},
        {"background", kAboveTheCube[0], kAboveTheCube[1], kBlack},
        {"background", 110.0, 0.0, kBlack},
    };
    for (const Sample &sample : samples) {
        PicturePoint at = ProjectToPicture(image.width, image.height, sample.x, sample.y);
        Pixel seen = image.At(at.x, at.y);
        EXPECT_TRUE(Near(seen, sample.colour))
            << sample.face << " at (" << at.x << ", " << at.y << ") is " << seen.red << ","
            << seen.green << "," << seen.blue << " in " << image.width << "x" << image.height;
    }

    // These start inverted, so a picture with nothing but background leaves right below left.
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
    // Both edges are inclusive, hence the + 1; at 300 x 300 the expected width is 188.82 pixels.
    EXPECT_NEAR(right - left + 1, 157.35 * pixelsPerUnit, slack);
    EXPECT_NEAR(bottom - top + 1, 128.78 * pixelsPerUnit, slack);
    EXPECT_NEAR((left + right + 1) / 2.0, image.width / 2.0, slack);
    EXPECT_NEAR((top + bottom + 1) / 2.0, image.height / 2.0, slack);
}
