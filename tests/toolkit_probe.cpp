// A program on the toolkit that records every handler call on standard
// output, one line each, for the toolkit tests to compare.
#include "toolkit/toolkit.h"

#include <GL/gl.h>

#include <cstdio>

static void RecordResize(int width, int height)
{
    std::printf("reshape %d %d\n", width, height);
    glViewport(0, 0, width, height);
}

static void RecordPaint(void)
{
    std::printf("paint\n");
    glClearColor(0.0f, 0.5f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    PresentFrame();
}

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    RequestDisplayMode(DISPLAY_DEPTH16);
    RequestPlacement(100, 100, 250, 250);
    if (!OpenWindow("Toolkit probe"))
        return 1;

    GLboolean doubleBuffered = GL_FALSE;
    GLint depthBits = 0;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    std::fprintf(stderr, "surface %s-buffered, %d depth bits\n",
                 doubleBuffered ? "double" : "single", depthBits);

    SetResizeHandler(RecordResize);
    RunMainLoop(RecordPaint);
    std::printf("loop returned\n");
    return 0;
}
