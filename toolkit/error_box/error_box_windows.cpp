// The "Error" box on Windows: the system's own message box, with one OK
// button. It needs no window of the program's: there may be none.
#include "toolkit/error_box/error_box.h"

#include <windows.h>

void ShowErrorBox(const char *message)
{
    wchar_t text[1024];
    if (MultiByteToWideChar(CP_UTF8, 0, message, -1, text, sizeof text / sizeof text[0]) == 0)
        text[0] = L'\0';
    MessageBoxW(nullptr, text, L"Error", MB_OK | MB_ICONERROR);
}
