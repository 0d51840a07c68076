/*
 * Opens a 1 x 1 offscreen context just to query the viewport limit; zeros remain if it fails.
 */
#include "tests/support/gl_limits.h"
#include "snapshot/offscreen_context.h"

#include <GL/gl.h>

ViewportLimit LargestViewport()
{
    GLint dims[2] = {0, 0};
    if (OpenOffscreenContext("tests", 1, 1) == OFFSCREEN_OK) {
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
        CloseOffscreenContext();
    }
    return {dims[0], dims[1]};
}
