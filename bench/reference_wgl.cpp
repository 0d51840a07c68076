// The lower bound for start-up on Windows: the same frame in the same kind
// of window, straight on Win32 and WGL with no toolkit. Not a product: it
// paints, reshapes, closes, and ends on Escape, and nothing else.
#include "render/scene.h"
#include "toolkit/toolkit.h"

#include <windows.h>

#include <GL/gl.h>

#include <cstdio>

// The scene's present operation, as the window's single-buffered surface
// needs it.
bool PresentFrame(void)
{
    // The pixel format has no back buffer to swap, so finishing the drawing is all that presenting
    // takes.
    glFinish();
    return true;
}

static LRESULT CALLBACK HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        // Nonzero says the background is already erased, so the black brush is not painted before
        // each frame, which would show as flicker.
        return 1;
    case WM_SIZE:
        // A minimised window reports 0 by 0; skipping that keeps the last real size in the scene.
        if (wParam != SIZE_MINIMIZED)
            ReshapeView(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint validates the update region; without it WM_PAINT would keep coming.
        BeginPaint(window, &paint);
        DrawScene();
        EndPaint(window, &paint);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        // Makes GetMessage return 0, which ends main's loop. Escape and the close button both lead
        // here through DestroyWindow.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

int main()
{
    HINSTANCE instance = GetModuleHandle(nullptr);
    WNDCLASSA windowClass = {};
    // CS_OWNDC keeps one device context for the window's whole life. The redraw styles invalidate
    // the full client area when the width or height changes, so a paint follows.
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = HandleMessage;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = "HalvenorReference";
    if (!RegisterClassA(&windowClass)) {
        std::fprintf(stderr, "reference: cannot register the window class\n");
        return 1;
    }

    // Grows the client area by the frame. With 8-pixel borders and 31 pixels on top, it becomes
    // -8, -31, 258, 258, so a 266 by 289 window holds a 250 by 250 client area.
    RECT frame = {0, 0, 250, 250};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    HWND window = CreateWindowExA(0, "HalvenorReference", "Halvenor reference", WS_OVERLAPPEDWINDOW,
                                  100, 100, frame.right - frame.left, frame.bottom - frame.top,
                                  nullptr, nullptr, instance, nullptr);
    if (!window) {
        std::fprintf(stderr, "reference: cannot create the window\n");
        return 1;
    }
    HDC deviceContext = GetDC(window);
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    format.cDepthBits = 16;
    format.iLayerType = PFD_MAIN_PLANE;
    int chosen = ChoosePixelFormat(deviceContext, &format);
    // A window's pixel format can be set only once, and must be set before wglCreateContext.
    if (!chosen || !SetPixelFormat(deviceContext, chosen, &format)) {
        std::fprintf(stderr, "reference: no single-buffered RGB pixel format\n");
        return 1;
    }
    HGLRC context = wglCreateContext(deviceContext);
    if (!context || !wglMakeCurrent(deviceContext, context)) {
        std::fprintf(stderr, "reference: cannot make an OpenGL context current\n");
        return 1;
    }
    SetupRenderState();
    ReshapeView(250, 250);
    // Showing the window brings WM_SIZE and WM_PAINT, whose handlers call OpenGL, so the context
    // must be current by now.
    ShowWindow(window, SW_SHOW);

    MSG message;
    while (GetMessage(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    return 0;
}
