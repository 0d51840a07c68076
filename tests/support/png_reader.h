// Reading a PNG file back as an RGB Image.
#pragma once

#include "tests/support/image.h"

#include <string>

// False when the file is missing or not an 8-bit RGB PNG.
bool ReadPng(const std::string &path, Image *image);
