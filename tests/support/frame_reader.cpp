/*
 * Gathers a frame row by row into one RGB buffer, three bytes a pixel with no padding between
 * rows.
 */
#include "tests/support/frame_reader.h"

#include "snapshot/offscreen_context.h"

Image ReadFrame(int width, int height)
{
    Image image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (int row = 0; row < height; ++row)
        ReadFrameRow(width, height, row, &image.rgb[static_cast<std::size_t>(row) * width * 3]);
    return image;
}
