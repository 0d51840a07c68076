// The OpenGL 1.1 subset that the web build's GL layer implements over
// WebGL: exactly what render/ and the toolkit call, and nothing more, so
// that a call outside it fails the build instead of the picture.
#pragma once

// Gives C and C++ callers the types, constants and functions of a fixed-function OpenGL, with C
// linkage. The clear colour and depth test are stored even with no context, and StartGlContext
// applies them when it makes one. Clears, flushes and finishes without a context do nothing.
typedef unsigned int GLenum;
typedef unsigned int GLbitfield;
typedef unsigned char GLboolean;
typedef int GLint;
typedef int GLsizei;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;

#define GL_FALSE 0
#define GL_TRUE 1

// Separate bits, so one glClear can take both: 0x4000 | 0x0100 is 0x4100.
#define GL_DEPTH_BUFFER_BIT 0x00000100
#define GL_COLOR_BUFFER_BIT 0x00004000

#define GL_QUADS 0x0007

#define GL_FRONT 0x0404
#define GL_FRONT_AND_BACK 0x0408
#define GL_CW 0x0900

#define GL_LIGHTING 0x0B50
#define GL_COLOR_MATERIAL 0x0B57
#define GL_DEPTH_TEST 0x0B71
#define GL_DOUBLEBUFFER 0x0C32
#define GL_MAX_VIEWPORT_DIMS 0x0D3A
#define GL_DEPTH_BITS 0x0D56

#define GL_AMBIENT 0x1200
#define GL_DIFFUSE 0x1201
#define GL_SPECULAR 0x1202
#define GL_POSITION 0x1203
#define GL_SHININESS 0x1601
#define GL_AMBIENT_AND_DIFFUSE 0x1602
#define GL_MODELVIEW 0x1700
#define GL_PROJECTION 0x1701
#define GL_SMOOTH 0x1D01
#define GL_LIGHT0 0x4000

#ifdef __cplusplus
extern "C" {
#endif

// State
void glEnable(GLenum capability);
void glDisable(GLenum capability);
void glShadeModel(GLenum mode);
void glFrontFace(GLenum mode);
void glGetBooleanv(GLenum name, GLboolean *values);
// GL_MAX_VIEWPORT_DIMS writes two values, so the caller needs room for both; a name the layer
// doesn't answer leaves the array untouched.
void glGetIntegerv(GLenum name, GLint *values);

// The framebuffer
void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
void glClear(GLbitfield mask);
// A negative width or height leaves the old viewport in place; zero is accepted.
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void glFlush(void);
void glFinish(void);

// Matrices
void glMatrixMode(GLenum mode);
void glLoadIdentity(void);
void glPushMatrix(void);
void glPopMatrix(void);
// The matrix is read column by column, so a translation sits in elements 12 to 14.
void glMultMatrixf(const GLfloat *matrix);
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void glTranslated(GLdouble x, GLdouble y, GLdouble z);
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearVal,
             GLdouble farVal);

// Lighting
void glLightfv(GLenum light, GLenum name, const GLfloat *values);
void glMaterialfv(GLenum face, GLenum name, const GLfloat *values);
void glMateriali(GLenum face, GLenum name, GLint value);
void glColorMaterial(GLenum face, GLenum mode);

// Immediate mode
void glBegin(GLenum mode);
void glEnd(void);
void glColor3d(GLdouble red, GLdouble green, GLdouble blue);
void glNormal3d(GLdouble x, GLdouble y, GLdouble z);
// Emits a vertex with the current colour and normal, so set those before it.
void glVertex3d(GLdouble x, GLdouble y, GLdouble z);

#ifdef __cplusplus
}
#endif
