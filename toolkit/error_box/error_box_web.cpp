// The web backend's "Error" box: a modal <dialog> in the page with the
// message and an OK button (toolkit/web/library_web.js). The page cannot be
// held up while it waits, so the program goes on to end; the box stays
// until OK closes it.
#include "toolkit/error_box/error_box.h"

extern "C" void ShowErrorDialog(const char *text);

void ShowErrorBox(const char *message)
{
    ShowErrorDialog(message);
}
