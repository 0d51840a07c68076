// The offscreen context's colour buffer as an Image.
#pragma once

#include "tests/support/image.h"

Image ReadFrame(int width, int height);
