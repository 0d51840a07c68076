// The Win32 backend's window: its class, its place on the screen at the
// window's DPI, starting its WGL context (wgl_context.cpp), and presenting
// frames.
#include "toolkit/backend/context_start.h"
#include "toolkit/backend/failure_report.h"
#include "toolkit/backend/window_events.h"
#include "toolkit/win32/wgl_context.h"
#include "toolkit/win32/win32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

static const wchar_t className[] = L"HalvenorWindow";
// Resizable, with a caption, a system menu and minimise and maximise boxes.
static const DWORD windowStyle = WS_OVERLAPPEDWINDOW;
static const DWORD windowExStyle = 0;

static Win32Window current; // window is null while nothing is open
static HINSTANCE instance;
static bool classRegistered;
// WM_SIZE reports the client size in 16 bits each way.
constexpr int kLargestWin32Client = 65535;

static const char kFreeResources[] =
    "Close some programs to free the system's resources, then start it again.";

// Windows 10 has each window's own DPI; older systems only the system's. The
// calls are looked up, so that the program still starts where they are
// missing.
typedef UINT(WINAPI *GetDpiForWindowCall)(HWND window);
typedef BOOL(WINAPI *AdjustWindowRectExForDpiCall)(RECT *rect, DWORD style, BOOL menu,
                                                   DWORD exStyle, UINT dpi);
static GetDpiForWindowCall getDpiForWindow;
static AdjustWindowRectExForDpiCall adjustWindowRectExForDpi;

static void LoadDpiCalls(void)
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32)
        return;
    // (Through void (*)(void), the cast between function types that the
    // compiler takes as meant.)
    getDpiForWindow = reinterpret_cast<GetDpiForWindowCall>(
        reinterpret_cast<void (*)(void)>(GetProcAddress(user32, "GetDpiForWindow")));
    adjustWindowRectExForDpi = reinterpret_cast<AdjustWindowRectExForDpiCall>(
        reinterpret_cast<void (*)(void)>(GetProcAddress(user32, "AdjustWindowRectExForDpi")));
}

// The DPI that systems without per-window DPI scale every window by.
static UINT SystemDpi(void)
{
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

static UINT WindowDpi(HWND window)
{
    UINT dpi = getDpiForWindow ? getDpiForWindow(window) : 0;
    return dpi ? dpi : SystemDpi();
}

static int ScaleToDpi(int value, UINT dpi)
{
    return MulDiv(value, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

// The outer frame for the request, whose numbers are 96-DPI units: the
// client area the size asked, the frame's corner at (x, y), both scaled to
// dpi so that the picture keeps its size on the screen and stays sharp.
static RECT FrameFor(const WindowRequest &request, UINT dpi)
{
    RECT frame = {0, 0, ScaleToDpi(request.width, dpi), ScaleToDpi(request.height, dpi)};
    if (adjustWindowRectExForDpi)
        adjustWindowRectExForDpi(&frame, windowStyle, FALSE, windowExStyle, dpi);
    else
        AdjustWindowRectEx(&frame, windowStyle, FALSE, windowExStyle);
    OffsetRect(&frame, ScaleToDpi(request.x, dpi) - frame.left,
               ScaleToDpi(request.y, dpi) - frame.top);
    return frame;
}

static void PlaceWindow(HWND window, const RECT &frame)
{
    SetWindowPos(window, nullptr, frame.left, frame.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The program's icon at one size, or null for the system's default.
static HICON LoadProgramIcon(int sizeMetric)
{
    int size = GetSystemMetrics(sizeMetric);
    return static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON, size, size, LR_SHARED));
}

static bool RegisterWindowClass(void)
{
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    // A device context of its own, which keeps the pixel format; and the
    // whole client area painted again after every change of size.
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = HandleWin32Message;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadProgramIcon(SM_CXICON);
    windowClass.hIconSm = LoadProgramIcon(SM_CXSMICON);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // What the system shows where no frame has been drawn yet.
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = className;
    classRegistered = RegisterClassExW(&windowClass) != 0;
    return classRegistered;
}

const char *SayFailed(const char *call)
{
    static char why[512];
    DWORD error = GetLastError();
    wchar_t reason[256] = L"";
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   reason, sizeof reason / sizeof reason[0], nullptr);
    char text[384] = "";
    WideCharToMultiByte(CP_UTF8, 0, reason, -1, text, sizeof text, nullptr, nullptr);
    // The system ends its reasons with a full stop and a line break.
    size_t length = std::strlen(text);
    while (length > 0 && std::strchr(" .\r\n", text[length - 1]))
        text[--length] = '\0';
    if (length > 0)
        std::snprintf(why, sizeof why, "%s failed: %s, error %lu", call, text, error);
    else
        std::snprintf(why, sizeof why, "%s failed, error %lu", call, error);
    return why;
}

// Releases whatever was made so far, then says why the window cannot open.
static bool GiveUp(const char *what, const char *why, const char *advice)
{
    return GiveUpOpening(CloseWin32Window, what, why, advice, LINE_AND_BOX);
}

// GetConsoleProcessList is looked up, as Windows 2000 lacks it.
typedef DWORD(WINAPI *GetConsoleProcessListCall)(LPDWORD, DWORD);

// Started from a shortcut, the program comes with the console window that
// Windows opens for it, which can come up in front of the cube's window and
// hide it: that console, when it is the program's alone (not a Command
// Prompt's), is minimised, and the window the user asked for goes in front.
// The shortcut starts the console minimised, and Windows may take that as
// the first showing's state of this window too: it is shown restored.
static void BringToFront(HWND window)
{
    HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    GetConsoleProcessListCall getConsoleProcessList =
        kernel32 ? reinterpret_cast<GetConsoleProcessListCall>(reinterpret_cast<void (*)(void)>(
                       GetProcAddress(kernel32, "GetConsoleProcessList")))
                 : nullptr;
    DWORD attached[2];
    HWND console = GetConsoleWindow();
    if (console && getConsoleProcessList && getConsoleProcessList(attached, 2) == 1)
        ShowWindow(console, SW_SHOWMINNOACTIVE);
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
}

static bool OpenWin32Window(const WindowRequest &request)
{
    instance = GetModuleHandleW(nullptr);
    LoadDpiCalls();
    if (!RegisterWindowClass())
        return GiveUp("cannot open the window: its window class cannot be registered",
                      SayFailed("RegisterClassEx"), kFreeResources);

    // Placed at the system's DPI first, and again should the monitor it
    // lands on have another.
    UINT dpi = SystemDpi();
    RECT frame = FrameFor(request, dpi);
    wchar_t title[256];
    WidenText(request.title, title, sizeof title / sizeof title[0]);
    current.window = CreateWindowExW(windowExStyle, className, title, windowStyle, frame.left,
                                     frame.top, frame.right - frame.left, frame.bottom - frame.top,
                                     nullptr, nullptr, instance, nullptr);
    if (!current.window)
        return GiveUp(kNoWindow, SayFailed("CreateWindowEx"), kFreeResources);
    UINT windowDpi = WindowDpi(current.window);
    if (windowDpi != dpi)
        PlaceWindow(current.window, FrameFor(request, windowDpi));

    // Shown before the pixel format and the context are made, which take
    // most of the opening: the display system maps the window meanwhile, and
    // what the map brings (under Wine, the X server's first Expose) joins the
    // first paint instead of asking for another.
    ShowWindow(current.window, SW_SHOW);
    BringToFront(current.window);
    current.dc = GetDC(current.window);
    if (!current.dc)
        return GiveUp("cannot open the window: it has no device context", SayFailed("GetDC"),
                      kFreeResources);
    if (const char *why = SetUpWglSurface(current.dc, request.displayMode))
        return GiveUp(kNoSurface, why, kCheckGlDrivers);
    if (const char *why = StartWglContext(current.dc))
        return GiveUp(kNoContext, why, kCheckGlDrivers);
    SetInitialContextState();
    // From now on WM_GETMINMAXINFO keeps the window within it.
    DrawableLimit limit = ReadDrawableLimit(kLargestWin32Client, kLargestWin32Client);
    NoteDrawableLimit(limit.width, limit.height);
    return true;
}

const Win32Window *CurrentWin32Window(void)
{
    return current.window ? &current : nullptr;
}

void CloseWin32Window(void)
{
    DestroyWglContext();
    HWND window = current.window;
    current = {};
    // (Its own device context goes with it.)
    if (window)
        DestroyWindow(window);
    ReleaseWglPalette();
    if (classRegistered) {
        UnregisterClassW(className, instance);
        classRegistered = false;
    }
}

// Windows keeps a window within its largest tracking size whoever resizes
// it: the border, SetWindowPos, or (under Wine) the X window manager. That
// size is the frame's, so the limit's client area (the policy's drawable
// limit) gets the frame added at the window's DPI.
static void KeepWithinDrawableLimit(HWND window, MINMAXINFO *sizes)
{
    int limitWidth = 0, limitHeight = 0;
    NotedDrawableLimit(&limitWidth, &limitHeight);
    if (limitWidth <= 0 || limitHeight <= 0)
        return;
    RECT frame = {0, 0, limitWidth, limitHeight};
    if (adjustWindowRectExForDpi)
        adjustWindowRectExForDpi(&frame, windowStyle, FALSE, windowExStyle, WindowDpi(window));
    else
        AdjustWindowRectEx(&frame, windowStyle, FALSE, windowExStyle);
    LONG width = frame.right - frame.left, height = frame.bottom - frame.top;
    sizes->ptMaxTrackSize.x = std::min(sizes->ptMaxTrackSize.x, width);
    sizes->ptMaxTrackSize.y = std::min(sizes->ptMaxTrackSize.y, height);
    // Maximised too, on a screen larger than that.
    sizes->ptMaxSize.x = std::min(sizes->ptMaxSize.x, width);
    sizes->ptMaxSize.y = std::min(sizes->ptMaxSize.y, height);
}

bool AnswerUpkeepMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result)
{
    switch (message) {
    case WM_ERASEBKGND:
        // Every paint covers the whole client area: erasing first would
        // only make it flash.
        *result = 1;
        return true;
    case WM_QUERYNEWPALETTE:
        // Coming to the front: the palette gets the system's colours first.
        if (!HaveWglPalette() || !current.dc)
            return false;
        if (RealizeWglPalette(current.dc))
            InvalidateRect(window, nullptr, FALSE);
        *result = TRUE;
        return true;
    case WM_PALETTECHANGED:
        // Another window took colours: ours maps to what is left.
        if (!HaveWglPalette() || !current.dc || reinterpret_cast<HWND>(wParam) == window)
            return false;
        if (RealizeWglPalette(current.dc))
            InvalidateRect(window, nullptr, FALSE);
        *result = 0;
        return true;
    case WM_GETMINMAXINFO:
        KeepWithinDrawableLimit(window, reinterpret_cast<MINMAXINFO *>(lParam));
        *result = 0;
        return true;
    case WM_DPICHANGED: {
        // Moved to a monitor of another DPI: the size Windows suggests keeps
        // the window's size on the screen.
        const RECT *suggested = reinterpret_cast<const RECT *>(lParam);
        PlaceWindow(window, *suggested);
        *result = 0;
        return true;
    }
    default:
        return false;
    }
}

static void SwapWin32Buffers(void)
{
    SwapBuffers(current.dc);
}

static bool PresentWin32Frame(void)
{
    if (!current.window)
        return false;
    PresentContextFrame(SwapWin32Buffers);
    return true;
}

const ToolkitBackend win32Backend = {OpenWin32Window, RunWin32MainLoop, PresentWin32Frame};
