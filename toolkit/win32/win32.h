// The Win32 backend (WGL): its table, and what its loop and its window share.
// Internal to the toolkit.
#pragma once

#include "toolkit/backend/backend.h"

#include <windows.h>

struct Win32Window {
    HWND window;
    HDC dc; // the window's own (CS_OWNDC), for its whole life
};

// The open window, or null.
const Win32Window *CurrentWin32Window(void);

// Destroys the context and the window and forgets the window class.
void CloseWin32Window(void);

// Answers the messages that keep the window itself right, whatever the
// loop does: the background, the palette and a change of DPI. Returns false
// for every other message (win32_window.cpp).
bool AnswerUpkeepMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result);

// The window procedure: turns the window's messages into notes for the
// event policy (win32_loop.cpp).
LRESULT CALLBACK HandleWin32Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The loop of toolkit.h's RunMainLoop (win32_loop.cpp).
void RunWin32MainLoop(ResizeHandler resize, DisplayHandler display);

// "CALL failed: the system's reason", from the thread's last error; the
// text lasts until the next call.
const char *SayFailed(const char *call);

// UTF-8 text in the system's wide characters; empty if it does not fit.
inline void WidenText(const char *text, wchar_t *wide, int capacity)
{
    if (MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, capacity) == 0)
        wide[0] = L'\0';
}

// The program's icon, when its resources hold one: icon 1.
constexpr WORD kProgramIconId = 1;

// Opens the window, runs the loop, presents frames: for choose/choose_backend_windows.cpp.
extern const ToolkitBackend win32Backend;
