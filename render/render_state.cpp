// Fixed render state, the light, and the projection that follows the window.
#include "render/scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>

// Extents of the orthographic view volume, in scene units.
static float viewWidth;
static float viewHeight;

// Light 0 and the material. The light position is stored through the
// look-at transform, which turns (0, -10, 0, 0) into (0, 0, 10, 0) in eye
// space: a directional light shining from the viewer into the scene.
static void SetupLighting(void)
{
    GLfloat ambient[] = {0.15f, 0.15f, 0.15f, 1.0f};
    GLfloat diffuse[] = {0.5f, 0.5f, 0.5f, 1.0f};
    GLfloat lightPosition[] = {0.0f, -10.0f, 0.0f, 0.0f};
    GLfloat specularReflectance[] = {0.8f, 0.8f, 0.8f, 1.0f};
    std::uint8_t shininess = 128;

    glEnable(GL_LIGHTING);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glEnable(GL_LIGHT0);

    // Tracking is switched on before its face and mode are chosen, and both
    // before the material calls, so the face colours become ambient and
    // diffuse reflectance while specular and shininess stay as set here.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specularReflectance);
    glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

void SetupRenderState(void)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glShadeModel(GL_SMOOTH);
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);

    // The start-up camera only places the light: ReshapeView replaces this
    // modelview with the identity before anything is drawn.
    gluLookAt(0.0, -10.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0);

    SetupLighting();
}

void ReshapeView(int width, int height)
{
    // A minimised window reports 0 x 0; neither side may become a divisor.
    if (height == 0)
        height = 1;
    int ratioWidth = width == 0 ? 1 : width;

    glViewport(0, 0, width, height);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();

    // The shorter side spans 250 scene units, so a unit is square on screen.
    const float shorterSpan = 250.0f;
    if (ratioWidth > height) {
        viewWidth = shorterSpan * static_cast<float>(ratioWidth) / static_cast<float>(height);
        viewHeight = shorterSpan;
    } else {
        viewWidth = shorterSpan;
        viewHeight = shorterSpan * static_cast<float>(height) / static_cast<float>(ratioWidth);
    }

    const float nearBound = -100.0f;
    const float farBound = 100.0f;
    glOrtho(-viewWidth / 2.0, viewWidth / 2.0, -viewHeight / 2.0, viewHeight / 2.0,
            double(nearBound), double(farBound));

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
