#include "toolkit/backend/context_start.h"

#include <GL/gl.h>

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
