/*
 * Queries and initialises whichever OpenGL context is current, so one must be current beforehand.
 */
#include "toolkit/new_context.h"

#include <GL/gl.h>

bool PrepareNewContext(void)
{
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return doubleBuffered == GL_TRUE;
}
