// The Win32 backend's event loop: the window procedure turns the window's
// messages into notes for the event policy (window_events.h), and the loop
// sleeps in GetMessage whenever nothing waits.
#include "toolkit/backend/window_events.h"
#include "toolkit/win32/win32.h"

#include <atomic>

// Where the console's handler, which runs on a thread of its own, sends its
// close request; null outside the loop.
static std::atomic<HWND> closeTarget;
// Set once the loop has torn the window down; made once, as the handler may
// still wait on it after the loop.
static HANDLE loopEnded;

// Ctrl-C, Ctrl-Break and closing the console end the program as the close
// box does.
static BOOL WINAPI AskToClose(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    HWND window = closeTarget.load();
    if (window)
        PostMessageW(window, WM_CLOSE, 0, 0);
    // The system ends the process as soon as the handler of a closing
    // console returns: wait for the loop, and then for main, whose return
    // ends the process with its own status.
    if (event == CTRL_CLOSE_EVENT) {
        WaitForSingleObject(loopEnded, INFINITE);
        Sleep(INFINITE);
    }
    return TRUE;
}

// Lets the display system hand over what it is still bringing, for as long
// as more arrives, so that one paint covers it all: under Wine, the X
// server's Expose of a window just shown or grown, and the rest of a burst
// of sizes, each a moment later. (What comes is handled by the window
// procedure, or waits in the queue.)
static void TakeInWhatFollows(void)
{
    for (int check = 0; check < kBurstChecks; ++check)
        if (MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0) != WAIT_OBJECT_0)
            return;
}

LRESULT CALLBACK HandleWin32Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // The client size. Minimising brings no paint to settle it: the loop
        // settles it, once GetMessage returns, which a message sent to the
        // window (as minimising is) does not make it do. A posted one does.
        // The restore brings a WM_PAINT of its own.
        if (wParam == SIZE_MINIMIZED) {
            NoteHidden();
            NoteMinimised(true);
            PostMessageW(window, WM_NULL, 0, 0);
        } else {
            NoteMinimised(false);
            NoteSize(LOWORD(lParam), HIWORD(lParam));
        }
        return 0;
    case WM_PAINT: {
        // CS_HREDRAW | CS_VREDRAW bring one after every change of size, so
        // settling here also serves the system's own loop while a border is
        // dragged. EndPaint validates the window: no WM_PAINT repeats.
        if (SizeChangePending())
            TakeInWhatFollows();
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        // A window on no monitor shows nothing, and the move that brings it
        // back exposes it: that WM_PAINT paints. (Under Wine a restore puts
        // the window below the screen first, where the X server's exposure
        // of the map can reach it before the window manager's placement.)
        if (MonitorFromWindow(window, MONITOR_DEFAULTTONULL))
            NoteDamage();
        else
            NoteHidden();
        SettleWindowEvents();
        EndPaint(window, &paint);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // (WM_SYSKEYDOWN while Alt is held.) Any modifiers count.
        if (wParam == VK_ESCAPE)
            NoteEscape();
        break;
    case WM_CLOSE:
        // The loop tears the window down once it has stopped; GetMessage may
        // be inside a sent message here, so a posted one wakes it.
        NoteCloseRequest();
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    LRESULT result = 0;
    if (AnswerUpkeepMessage(window, message, wParam, lParam, &result))
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

static void Dispatch(const MSG &message)
{
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void RunWin32MainLoop(ResizeHandler resize, DisplayHandler display)
{
    const Win32Window *shown = CurrentWin32Window();
    if (!shown)
        return;
    RECT client = {};
    GetClientRect(shown->window, &client);
    // The first frame is painted on the WM_PAINT that showing the window
    // has left waiting.
    BeginWindowEvents({resize, display, client.right, client.bottom, false, CloseWin32Window});
    if (!loopEnded)
        loopEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (loopEnded)
        ResetEvent(loopEnded);
    closeTarget.store(shown->window);
    SetConsoleCtrlHandler(AskToClose, TRUE);

    // (What showing the window has brought joins the first paint.)
    TakeInWhatFollows();
    SettleWindowEvents();
    MSG message;
    while (!CloseRequested()) {
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                break;
            Dispatch(message);
            continue;
        }
        // Everything that waited is handled: act on it, then sleep.
        // (A minimise is settled here: no WM_PAINT follows it.)
        SettleWindowEvents();
        if (CloseRequested() || GetMessageW(&message, nullptr, 0, 0) <= 0)
            break;
        Dispatch(message);
    }

    // The quit that WM_CLOSE posted is still queued when the loop stopped
    // first; left there, it would end the next message loop (a later
    // window's, or a message box's) at once.
    PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    closeTarget.store(nullptr);
    EndWindowEvents();
    CloseWin32Window();
    if (loopEnded)
        SetEvent(loopEnded);
    SetConsoleCtrlHandler(AskToClose, FALSE);
}
