/*
 * Reads an X11 window property by name into C++ strings and vectors, and looks up atoms without
 * creating them.
 */
#include "tests/support/window_property.h"

#include <X11/Xlib.h>

WindowProperty ReadWindowProperty(Display *display, Window window, const char *name)
{
    WindowProperty property;
    // True means only if it exists: a name nobody has interned gives None, and the property is
    // reported absent.
    Atom atom = XInternAtom(display, name, True);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (atom != None &&
        XGetWindowProperty(display, window, atom, 0, 4096, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        type != None) {
        property.present = true;
        if (char *typeName = XGetAtomName(display, type)) {
            property.type = typeName;
            XFree(typeName);
        }
        // count is in items, not bytes. Xlib hands over format 32 as an array of long, even where
        // long has 64 bits.
        if (format == 8)
            property.text.assign(reinterpret_cast<char *>(data), count);
        else if (format == 32)
            property.items.assign(reinterpret_cast<long *>(data),
                                  reinterpret_cast<long *>(data) + count);
    }
    if (data)
        XFree(data);
    return property;
}

long AtomNamed(Display *display, const char *name)
{
    return static_cast<long>(XInternAtom(display, name, True));
}
