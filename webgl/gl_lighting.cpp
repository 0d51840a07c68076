// Light 0, the front material and colour material, and the lighting of one
// vertex as OpenGL 1.1 defines it: global ambient 0.2, a directional light,
// the viewer at infinity, no attenuation, no spot. Two-sided lighting is
// off (the layer offers no call to turn it on), so every face is lit with
// the front material and its normal as given, whichever way it faces; the
// back material is never read and is not kept.
#include "webgl/gl_layer.h"

#include <cmath>

struct Light {
    GLfloat ambient[4];
    GLfloat diffuse[4];
    GLfloat specular[4];
    GLfloat direction[3]; // towards the light, eye space, unit length
    GLfloat halfway[3];   // between it and the viewer at infinity, unit length
};

struct Material {
    GLfloat ambient[4];
    GLfloat diffuse[4];
    GLfloat specular[4];
    GLfloat emission[4];
    GLfloat shininess;
};

// OpenGL's initial values: light 0 white for diffuse and specular, shining
// down the eye's -z; the material's defaults.
static Light light0 = {{0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 1}, {0, 0, 1}};
static Material front = {
    {0.2f, 0.2f, 0.2f, 1}, {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0};
static const GLfloat globalAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};

static bool lighting;
static bool light0Enabled;
static bool colourMaterial;
// Which front-material colours follow the current colour.
static bool colourAsAmbient = true, colourAsDiffuse = true;
static bool colourAsSpecular;
static bool colourOnFront = true;

bool SetLightingCapability(GLenum capability, bool enabled)
{
    switch (capability) {
    case GL_LIGHTING:
        lighting = enabled;
        return true;
    case GL_LIGHT0:
        light0Enabled = enabled;
        return true;
    case GL_COLOR_MATERIAL:
        colourMaterial = enabled;
        return true;
    default:
        return false;
    }
}

static void CopyColour(const GLfloat *from, GLfloat *to)
{
    for (int i = 0; i < 4; ++i)
        to[i] = from[i];
}

void glLightfv(GLenum light, GLenum name, const GLfloat *values)
{
    if (light != GL_LIGHT0)
        return;
    switch (name) {
    case GL_AMBIENT:
        CopyColour(values, light0.ambient);
        break;
    case GL_DIFFUSE:
        CopyColour(values, light0.diffuse);
        break;
    case GL_SPECULAR:
        CopyColour(values, light0.specular);
        break;
    case GL_POSITION: {
        // Stored in eye space, through the modelview of the moment. Only a
        // direction (w = 0) is offered: the scene's light is one.
        const GLfloat *m = ModelviewMatrix();
        for (int i = 0; i < 3; ++i)
            light0.direction[i] = m[i] * values[0] + m[4 + i] * values[1] + m[8 + i] * values[2] +
                                  m[12 + i] * values[3];
        Normalise(light0.direction);
        for (int i = 0; i < 3; ++i)
            light0.halfway[i] = light0.direction[i] + (i == 2 ? 1.0f : 0.0f);
        Normalise(light0.halfway);
        break;
    }
    default:
        break;
    }
}

void glMaterialfv(GLenum face, GLenum name, const GLfloat *values)
{
    if (face != GL_FRONT && face != GL_FRONT_AND_BACK)
        return;
    switch (name) {
    case GL_AMBIENT:
        CopyColour(values, front.ambient);
        break;
    case GL_DIFFUSE:
        CopyColour(values, front.diffuse);
        break;
    case GL_AMBIENT_AND_DIFFUSE:
        CopyColour(values, front.ambient);
        CopyColour(values, front.diffuse);
        break;
    case GL_SPECULAR:
        CopyColour(values, front.specular);
        break;
    case GL_SHININESS:
        front.shininess = values[0];
        break;
    default:
        break;
    }
}

void glMateriali(GLenum face, GLenum name, GLint value)
{
    if (name != GL_SHININESS)
        return;
    const GLfloat shininess = static_cast<GLfloat>(value);
    glMaterialfv(face, name, &shininess);
}

void glColorMaterial(GLenum face, GLenum mode)
{
    colourOnFront = face == GL_FRONT || face == GL_FRONT_AND_BACK;
    colourAsAmbient = mode == GL_AMBIENT || mode == GL_AMBIENT_AND_DIFFUSE;
    colourAsDiffuse = mode == GL_DIFFUSE || mode == GL_AMBIENT_AND_DIFFUSE;
    colourAsSpecular = mode == GL_SPECULAR;
}

void ShadeVertex(const GLfloat *eyeNormal, const GLfloat *colour, GLfloat *shaded)
{
    if (!lighting) {
        for (int i = 0; i < 4; ++i)
            shaded[i] = ClampToUnit(colour[i]);
        return;
    }
    // The material this vertex sees: the tracked colours are the current one.
    const bool tracks = colourMaterial && colourOnFront;
    const GLfloat *ambient = tracks && colourAsAmbient ? colour : front.ambient;
    const GLfloat *diffuse = tracks && colourAsDiffuse ? colour : front.diffuse;
    const GLfloat *specular = tracks && colourAsSpecular ? colour : front.specular;

    GLfloat diffuseFactor = 0.0f, specularFactor = 0.0f;
    if (light0Enabled) {
        const GLfloat *l = light0.direction, *h = light0.halfway;
        const GLfloat toLight = eyeNormal[0] * l[0] + eyeNormal[1] * l[1] + eyeNormal[2] * l[2];
        if (toLight > 0.0f) {
            diffuseFactor = toLight;
            const GLfloat toHalfway =
                eyeNormal[0] * h[0] + eyeNormal[1] * h[1] + eyeNormal[2] * h[2];
            if (toHalfway > 0.0f)
                specularFactor =
                    front.shininess == 0.0f ? 1.0f : std::pow(toHalfway, front.shininess);
        }
    }
    for (int i = 0; i < 3; ++i) {
        GLfloat sum = front.emission[i] + ambient[i] * globalAmbient[i];
        if (light0Enabled)
            sum += ambient[i] * light0.ambient[i] + diffuseFactor * diffuse[i] * light0.diffuse[i] +
                   specularFactor * specular[i] * light0.specular[i];
        shaded[i] = ClampToUnit(sum);
    }
    shaded[3] = ClampToUnit(diffuse[3]);
}
