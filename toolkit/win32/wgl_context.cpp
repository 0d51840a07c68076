#include "toolkit/win32/wgl_context.h"
#include "toolkit/backend/context_start.h"
#include "toolkit/toolkit.h"
#include "toolkit/win32/win32.h"

static HGLRC context;
static HPALETTE palette;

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

bool RealizeWglPalette(HDC dc)
{
    if (!palette)
        return false;
    SelectPalette(dc, palette, FALSE);
    UINT changed = RealizePalette(dc);
    return changed != GDI_ERROR && changed > 0;
}

bool HaveWglPalette(void)
{
    return palette != nullptr;
}

const char *SetUpWglSurface(HDC dc, unsigned mode)
{
    PIXELFORMATDESCRIPTOR chosen = {};
    // The backend library's fallback rule (context_start.h): no driver here
    // is known to mishandle single buffering.
    bool order[2];
    int tries = BufferingsToTry(mode, false, order);
    int format = 0;
    for (int i = 0; i < tries && !format; ++i)
        format = ChooseFormat(dc, mode, order[i], &chosen);
    if (!format)
        return (mode & DISPLAY_DEPTH16) ? "no RGB pixel format with a depth buffer"
                                        : "no RGB pixel format";
    if (!SetPixelFormat(dc, format, &chosen))
        return SayFailed("SetPixelFormat");

    if (chosen.dwFlags & PFD_NEED_PALETTE) {
        palette = MakePalette(chosen);
        RealizeWglPalette(dc);
    }
    return nullptr;
}

const char *StartWglContext(HDC dc)
{
    context = wglCreateContext(dc);
    if (!context)
        return SayFailed("wglCreateContext");
    if (!wglMakeCurrent(dc, context))
        return SayFailed("wglMakeCurrent");
    return nullptr;
}

void DestroyWglContext(void)
{
    if (context) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
        context = nullptr;
    }
}

void ReleaseWglPalette(void)
{
    if (palette) {
        DeleteObject(palette);
        palette = nullptr;
    }
}
