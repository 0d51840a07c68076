// The display handler: one cube, 100 units on a side, turned by two fixed
// rotations and drawn from nothing on every paint.
#include "render/scene.h"
#include "toolkit/toolkit.h"

#include <GL/gl.h>

void DrawScene(void)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // ReshapeView leaves the modelview current with the identity loaded.
    glPushMatrix();
    // On the cube's coordinates the 30 degree turn acts first.
    glRotatef(50.0f, 0.5f, 0.3f, 0.8f);
    glRotatef(30.0f, -0.5f, 0.3f, -0.8f);

    // Every face is wound counter-clockwise seen from outside. With
    // clockwise front faces the visible ones are back faces; nothing is
    // culled, so only the depth test decides what shows.
    glBegin(GL_QUADS);

    glColor3d(1.0, 0.0, 0.0);
    glNormal3d(0.0, 0.0, 1.0);
    glVertex3d(-50.0, 50.0, 50.0);
    glVertex3d(-50.0, -50.0, 50.0);
    glVertex3d(50.0, -50.0, 50.0);
    glVertex3d(50.0, 50.0, 50.0);
    glNormal3d(0.0, 0.0, -1.0);
    glVertex3d(50.0, 50.0, -50.0);
    glVertex3d(50.0, -50.0, -50.0);
    glVertex3d(-50.0, -50.0, -50.0);
    glVertex3d(-50.0, 50.0, -50.0);

    glColor3d(0.0, 1.0, 0.0);
    glNormal3d(1.0, 0.0, 0.0);
    glVertex3d(50.0, 50.0, 50.0);
    glVertex3d(50.0, -50.0, 50.0);
    glVertex3d(50.0, -50.0, -50.0);
    glVertex3d(50.0, 50.0, -50.0);
    glNormal3d(-1.0, 0.0, 0.0);
    glVertex3d(-50.0, 50.0, 50.0);
    glVertex3d(-50.0, 50.0, -50.0);
    glVertex3d(-50.0, -50.0, -50.0);
    glVertex3d(-50.0, -50.0, 50.0);

    glColor3d(0.0, 0.0, 1.0);
    glNormal3d(0.0, -1.0, 0.0);
    glVertex3d(-50.0, -50.0, 50.0);
    glVertex3d(-50.0, -50.0, -50.0);
    glVertex3d(50.0, -50.0, -50.0);
    glVertex3d(50.0, -50.0, 50.0);
    glNormal3d(0.0, 1.0, 0.0);
    glVertex3d(-50.0, 50.0, 50.0);
    glVertex3d(50.0, 50.0, 50.0);
    glVertex3d(50.0, 50.0, -50.0);
    glVertex3d(-50.0, 50.0, -50.0);

    glEnd();

    glPopMatrix();

    // Completes the frame; no flush of our own.
    PresentFrame();
}
