/*
 * Decodes a PNG through libpng's simplified API, passing only files stored as plain RGB.
 */
#include "tests/support/png_reader.h"

#include <png.h>

#include <cstring>

bool ReadPng(const std::string &path, Image *image)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    // The file's own format must be noted before the next line overwrites it to request RGB
    // output, to which libpng would convert other formats.
    bool isRgb = png.format == PNG_FORMAT_RGB;
    png.format = PNG_FORMAT_RGB;
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->rgb.resize(PNG_IMAGE_SIZE(png));
    bool read = png_image_finish_read(&png, nullptr, image->rgb.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return read && isRgb;
}
