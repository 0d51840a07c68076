// The Win32 backend's window: its class, its place on the screen at the
// window's DPI, its pixel format and palette, its WGL context, and
// presenting frames.
#include "toolkit/backend/context_start.h"
#include "toolkit/backend/failure_report.h"
#include "toolkit/backend/window_events.h"
#include "toolkit/win32/win32.h"

#include <GL/gl.h>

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
static HGLRC context;
static HPALETTE palette;
static bool presentBySwap;
static char programTitle[128];
// The largest client size the context can draw; none until it exists.
static DrawableLimit drawableLimit;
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

// "CALL failed: the system's reason", from the thread's last error.
static const char *SayFailed(const char *call)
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

// A format for the request, read back into *chosen: RGBA with 24 colour bits
// and no alpha, the depth buffer the mode asks for, one colour buffer unless
// doubleBuffered. 0 unless OpenGL can draw with it in a window.
static int ChooseFormat(HDC dc, unsigned mode, bool doubleBuffered, PIXELFORMATDESCRIPTOR *chosen)
{
    PIXELFORMATDESCRIPTOR wanted = {};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    if (doubleBuffered)
        wanted.dwFlags |= PFD_DOUBLEBUFFER;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = 24;
    wanted.cDepthBits = (mode & DISPLAY_DEPTH16) ? 16 : 0;
    wanted.iLayerType = PFD_MAIN_PLANE;
    int format = ChoosePixelFormat(dc, &wanted);
    if (format == 0 || !DescribePixelFormat(dc, format, sizeof *chosen, chosen))
        return 0;
    const DWORD needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    if ((chosen->dwFlags & needed) != needed || chosen->iPixelType != PFD_TYPE_RGBA)
        return 0;
    return format;
}

// One colour channel of palette entry index, as the format packs it.
static BYTE PaletteComponent(int index, BYTE bits, BYTE shift)
{
    int largest = (1 << bits) - 1;
    return static_cast<BYTE>(largest ? ((index >> shift) & largest) * 255 / largest : 0);
}

// The palette a display of 256 colours or fewer needs to show RGBA: every
// colour the format's split of its bits can hold (3-3-2 on 8-bit displays).
static HPALETTE MakePalette(const PIXELFORMATDESCRIPTOR &format)
{
    struct {
        WORD version;
        WORD count;
        PALETTEENTRY entries[256];
    } colours = {};
    int bits = format.cColorBits < 8 ? format.cColorBits : 8;
    colours.version = 0x300;
    colours.count = static_cast<WORD>(1 << bits);
    for (int i = 0; i < colours.count; ++i) {
        colours.entries[i].peRed = PaletteComponent(i, format.cRedBits, format.cRedShift);
        colours.entries[i].peGreen = PaletteComponent(i, format.cGreenBits, format.cGreenShift);
        colours.entries[i].peBlue = PaletteComponent(i, format.cBlueBits, format.cBlueShift);
    }
    return CreatePalette(reinterpret_cast<LOGPALETTE *>(&colours));
}

// Maps the palette into the system's; whether any colour changed.
static bool RealizeWindowPalette(void)
{
    SelectPalette(current.dc, palette, FALSE);
    UINT changed = RealizePalette(current.dc);
    return changed != GDI_ERROR && changed > 0;
}

// Releases whatever was made so far, then says why the window cannot open.
static bool GiveUp(const char *what, const char *why, const char *advice)
{
    CloseWin32Window();
    return ReportOpenFailure(programTitle, what, why, advice, LINE_AND_BOX);
}

static bool SetUpSurface(unsigned mode)
{
    PIXELFORMATDESCRIPTOR chosen = {};
    bool wantDouble = (mode & DISPLAY_DOUBLE) != 0;
    int format = ChooseFormat(current.dc, mode, wantDouble, &chosen);
    // Where no single-buffered format exists, a double-buffered one will do.
    if (!format && !wantDouble)
        format = ChooseFormat(current.dc, mode, true, &chosen);
    if (!format)
        return GiveUp(kNoSurface,
                      (mode & DISPLAY_DEPTH16) ? "no RGB pixel format with a depth buffer"
                                               : "no RGB pixel format",
                      kCheckGlDrivers);
    if (!SetPixelFormat(current.dc, format, &chosen))
        return GiveUp(kNoSurface, SayFailed("SetPixelFormat"), kCheckGlDrivers);

    if (chosen.dwFlags & PFD_NEED_PALETTE) {
        palette = MakePalette(chosen);
        if (palette)
            RealizeWindowPalette();
    }
    return true;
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
    std::snprintf(programTitle, sizeof programTitle, "%s", request.title);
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
    if (!SetUpSurface(request.displayMode))
        return false;

    context = wglCreateContext(current.dc);
    if (!context)
        return GiveUp(kNoContext, SayFailed("wglCreateContext"), kCheckGlDrivers);
    if (!wglMakeCurrent(current.dc, context))
        return GiveUp(kNoContext, SayFailed("wglMakeCurrent"), kCheckGlDrivers);
    SetInitialContextState();
    presentBySwap = ContextIsDoubleBuffered();
    // From now on WM_GETMINMAXINFO keeps the window within it.
    drawableLimit = ReadDrawableLimit(kLargestWin32Client, kLargestWin32Client);
    NoteDrawableLimit(drawableLimit.width, drawableLimit.height);
    return true;
}

const Win32Window *CurrentWin32Window(void)
{
    return current.window ? &current : nullptr;
}

void CloseWin32Window(void)
{
    if (context) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
        context = nullptr;
    }
    HWND window = current.window;
    current = {};
    drawableLimit = {};
    // (Its own device context goes with it.)
    if (window)
        DestroyWindow(window);
    if (palette) {
        DeleteObject(palette);
        palette = nullptr;
    }
    if (classRegistered) {
        UnregisterClassW(className, instance);
        classRegistered = false;
    }
}

// Windows keeps a window within its largest tracking size whoever resizes
// it: the border, SetWindowPos, or (under Wine) the X window manager. That
// size is the frame's, so the limit's client area gets the frame added at
// the window's DPI.
static void KeepWithinDrawableLimit(HWND window, MINMAXINFO *sizes)
{
    if (drawableLimit.width <= 0 || drawableLimit.height <= 0)
        return;
    RECT frame = {0, 0, drawableLimit.width, drawableLimit.height};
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
        if (!palette || !current.dc)
            return false;
        if (RealizeWindowPalette())
            InvalidateRect(window, nullptr, FALSE);
        *result = TRUE;
        return true;
    case WM_PALETTECHANGED:
        // Another window took colours: ours maps to what is left.
        if (!palette || !current.dc || reinterpret_cast<HWND>(wParam) == window)
            return false;
        if (RealizeWindowPalette())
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

static bool PresentWin32Frame(void)
{
    if (!current.window)
        return false;
    if (presentBySwap)
        SwapBuffers(current.dc);
    else
        glFinish();
    return true;
}

const ToolkitBackend win32Backend = {OpenWin32Window, RunWin32MainLoop, PresentWin32Frame};
