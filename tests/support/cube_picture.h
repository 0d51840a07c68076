// What a correct frame of the cube looks like at any window size, checked
// with GoogleTest expectations so a failure says which property broke.
#pragma once

#include "tests/support/image.h"

// The three lit faces as they show; the hidden faces never do.
constexpr Pixel kBlack = {0, 0, 0};
constexpr Pixel kRedFace = {207, 0, 0};
constexpr Pixel kGreenFace = {0, 136, 0};
constexpr Pixel kBlueFace = {0, 0, 106};

// Where a point of eye space (scene units, x right, y up) falls in the
// picture of a width x height client area.
struct PicturePoint {
    int x, y;
};
PicturePoint ProjectToPicture(int width, int height, double x, double y);

// Eye-space points that tell a finished frame at a glance: the centre of the
// front (red) face, and background just above the cube.
constexpr double kFrontFaceCentre[2] = {19.39, 0.10};
constexpr double kAboveTheCube[2] = {0.0, 100.0};

// Colours within 2 of each other on every channel.
bool Near(Pixel a, Pixel b);

// Checks every property of the picture: only black and the three face
// colours, each face where its projected centre falls, the cube's extent and
// centre for the image's size.
void ExpectCubePicture(const Image &image);
