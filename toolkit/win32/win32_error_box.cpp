// The "Error" box on Windows: the system's own message box, with one OK
// button. It needs no window of the program's: there may be none.
#include "toolkit/error_box.h"
#include "toolkit/win32/win32.h"

void ShowErrorBox(const char *message)
{
    wchar_t text[1024];
    WidenText(message, text, sizeof text / sizeof text[0]);
    MessageBoxW(nullptr, text, L"Error", MB_OK | MB_ICONERROR);
}
