// Reading what a client has told the window manager about its window.
#pragma once

#include "tests/support/x_session.h"

#include <string>
#include <vector>

struct WindowProperty {
    bool present = false;
    std::string type;        // the type's atom name, e.g. "UTF8_STRING"
    std::string text;        // an 8-bit property's bytes
    std::vector<long> items; // a 32-bit property's values
};

WindowProperty ReadWindowProperty(Display *display, Window window, const char *name);

// The atom of that name (0 if the server has never heard of it).
long AtomNamed(Display *display, const char *name);
