/*
 * Counts presented frames in place of showing them, after waiting for GL to finish.
 */
#include "tests/support/present_stub.h"
#include "toolkit/toolkit.h"

#include <GL/gl.h>

static int presentedFrames;

bool PresentFrame(void)
{
    glFinish();
    ++presentedFrames;
    return true;
}

int PresentedFrames()
{
    return presentedFrames;
}
