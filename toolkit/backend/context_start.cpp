/*
 * These functions set and read the OpenGL context current on the calling thread, so one must be
 * current first.
 */
#include "toolkit/backend/context_start.h"

#include <GL/gl.h>

#include <algorithm>

void SetInitialContextState(void)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

bool ContextIsDoubleBuffered(void)
{
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    return doubleBuffered == GL_TRUE;
}

DrawableLimit ReadDrawableLimit(int platformWidth, int platformHeight)
{
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // A GL that says nothing leaves the display system's limit alone.
    int width = viewport[0] > 0 ? std::min<int>(viewport[0], platformWidth) : platformWidth;
    // Each side is capped separately: a viewport of 16384 x 0 on a 32767 x 32767 platform gives
    // 16384 x 32767.
    int height = viewport[1] > 0 ? std::min<int>(viewport[1], platformHeight) : platformHeight;
    return {width, height};
}
