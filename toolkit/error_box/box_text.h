// The box's text wrapped to lines the box can show on any screen: SDL's X11
// box is as wide as its longest line, which a failure line makes wider than
// a 1280-pixel screen.
#pragma once

#include <cstddef>

// Lines of at most this many characters fit a 640-pixel screen in SDL's
// font, with the box's margins.
constexpr size_t kBoxLineLength = 60;

// Copies text into out (size bytes, always terminated), breaking each line
// longer than kBoxLineLength at its last space within the length; a word
// longer than that stays whole on a line of its own. Line breaks already
// there are kept.
void WrapBoxText(const char *text, char *out, size_t size);
