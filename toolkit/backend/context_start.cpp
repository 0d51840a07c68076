/*
 * Prepares a current OpenGL context and answers questions about its surface.
 * SetInitialContextState has to run before PresentContextFrame, which relies on the buffering it
 * stored. The other functions keep no state.
 */
#include "toolkit/backend/context_start.h"
#include "toolkit/toolkit.h"

#include <GL/gl.h>

#include <algorithm>

// The current context's surface, read as it starts.
static bool doubleBuffered;

void SetInitialContextState(void)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    doubleBuffered = ContextIsDoubleBuffered();
}

void PresentContextFrame(void (*swapBuffers)(void))
{
    if (doubleBuffered)
        swapBuffers();
    else
        glFinish();
}

int BufferingsToTry(unsigned mode, bool singleCrashes, bool order[2])
{
    // Single buffering asked for and not known to crash gives {false, true} and 2; otherwise the
    // first entry is already true, and 1 avoids trying it twice.
    bool wantDouble = (mode & DISPLAY_DOUBLE) != 0 || singleCrashes;
    order[0] = wantDouble;
    order[1] = true;
    return wantDouble ? 1 : 2;
}

bool ContextIsDoubleBuffered(void)
{
    // This local hides the static of the same name, which SetInitialContextState alone sets.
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
    // For example, a viewport limit of 16384 x 16384 on a platform limit of 32767 x 8192 gives
    // 16384 x 8192.
    int height = viewport[1] > 0 ? std::min<int>(viewport[1], platformHeight) : platformHeight;
    return {width, height};
}
