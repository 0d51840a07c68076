// Preloaded into the program under measurement: notes when each start-up
// stage ends, and ends the process as soon as the first frame has been
// presented. The times go to the file that HALVENOR_BENCH_REPORT names, one
// "stage nanoseconds" line each, on the monotonic clock.
#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

namespace
{

struct Stage {
    const char *name;
    long long at;
};
Stage stages[16];
int stageCount;

long long Now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Records the first time a stage ends; later calls do not count.
void Mark(const char *name)
{
    for (int i = 0; i < stageCount; ++i)
        if (stages[i].name == name)
            return;
    if (stageCount < 16)
        stages[stageCount++] = {name, Now()};
}

void ReportAndExit()
{
    const char *path = std::getenv("HALVENOR_BENCH_REPORT");
    if (FILE *file = path ? std::fopen(path, "w") : nullptr) {
        for (int i = 0; i < stageCount; ++i)
            std::fprintf(file, "%s %lld\n", stages[i].name, stages[i].at);
        std::fclose(file);
    }
    _exit(0);
}

template <typename Function>
Function Real(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The same from a library that a module loaded in a local scope, which
// RTLD_NEXT does not search: it is loaded by the time its function is called.
template <typename Function>
Function RealIn(const char *library, const char *name)
{
    if (Function function = Real<Function>(name))
        return function;
    return reinterpret_cast<Function>(dlsym(dlopen(library, RTLD_NOW | RTLD_NOLOAD), name));
}

__attribute__((constructor)) void Loaded()
{
    Mark("loaded");
}

} // namespace

extern "C" {

// Stages of both programs, which make the same calls in the same order.
Display *XOpenDisplay(const char *name)
{
    Display *display = Real<Display *(*)(const char *)>("XOpenDisplay")(name);
    Mark("display_connection");
    return display;
}

// The surface format is chosen (this loads the GL driver).
XVisualInfo *glXChooseVisual(Display *display, int screen, int *attributes)
{
    auto real = Real<XVisualInfo *(*)(Display *, int, int *)>("glXChooseVisual");
    XVisualInfo *visual = real(display, screen, attributes);
    Mark("surface_format");
    return visual;
}

Window XCreateWindow(Display *display, Window parent, int x, int y, unsigned width, unsigned height,
                     unsigned border, int depth, unsigned windowClass, Visual *visual,
                     unsigned long mask, XSetWindowAttributes *attributes)
{
    auto real =
        Real<Window (*)(Display *, Window, int, int, unsigned, unsigned, unsigned, int, unsigned,
                        Visual *, unsigned long, XSetWindowAttributes *)>("XCreateWindow");
    Window window = real(display, parent, x, y, width, height, border, depth, windowClass, visual,
                         mask, attributes);
    Mark("window");
    return window;
}

GLXContext glXCreateContext(Display *display, XVisualInfo *visual, GLXContext share, Bool direct)
{
    auto real =
        Real<GLXContext (*)(Display *, XVisualInfo *, GLXContext, Bool)>("glXCreateContext");
    GLXContext context = real(display, visual, share, direct);
    Mark("context");
    return context;
}

// The same stages on Wayland: the connection, the EGL display (which loads
// the GL driver), the surface format, the context and the EGL window; the
// first eglSwapBuffers presents the first frame. (Declared here: the probe
// must not bring libwayland into the X11 runs.)
struct wl_display;
struct wl_surface;
struct wl_egl_window;
const char kWayland[] = "libwayland-client.so.0";
const char kWaylandEgl[] = "libwayland-egl.so.1";
const char kEgl[] = "libEGL.so.1";

wl_display *wl_display_connect(const char *name)
{
    wl_display *display =
        RealIn<wl_display *(*)(const char *)>(kWayland, "wl_display_connect")(name);
    Mark("display_connection");
    return display;
}

EGLBoolean eglInitialize(EGLDisplay display, EGLint *major, EGLint *minor)
{
    EGLBoolean done = RealIn<EGLBoolean (*)(EGLDisplay, EGLint *, EGLint *)>(kEgl, "eglInitialize")(
        display, major, minor);
    Mark("egl_display");
    return done;
}

EGLBoolean eglChooseConfig(EGLDisplay display, const EGLint *attributes, EGLConfig *configs,
                           EGLint size, EGLint *count)
{
    auto real = RealIn<EGLBoolean (*)(EGLDisplay, const EGLint *, EGLConfig *, EGLint, EGLint *)>(
        kEgl, "eglChooseConfig");
    EGLBoolean done = real(display, attributes, configs, size, count);
    Mark("surface_format");
    return done;
}

EGLContext eglCreateContext(EGLDisplay display, EGLConfig config, EGLContext share,
                            const EGLint *attributes)
{
    auto real = RealIn<EGLContext (*)(EGLDisplay, EGLConfig, EGLContext, const EGLint *)>(
        kEgl, "eglCreateContext");
    EGLContext context = real(display, config, share, attributes);
    Mark("context");
    return context;
}

wl_egl_window *wl_egl_window_create(wl_surface *surface, int width, int height)
{
    auto real =
        RealIn<wl_egl_window *(*)(wl_surface *, int, int)>(kWaylandEgl, "wl_egl_window_create");
    wl_egl_window *window = real(surface, width, height);
    Mark("window");
    return window;
}

EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface)
{
    EGLBoolean done =
        RealIn<EGLBoolean (*)(EGLDisplay, EGLSurface)>(kEgl, "eglSwapBuffers")(display, surface);
    Mark("first_frame");
    ReportAndExit();
    return done;
}

// The render state is set when the first reshape comes, the first paint
// starts with the first clear, and the first present ends it.
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    Mark("render_state");
    Real<void (*)(GLint, GLint, GLsizei, GLsizei)>("glViewport")(x, y, width, height);
}

void glClear(GLbitfield mask)
{
    Mark("first_paint_request");
    Real<void (*)(GLbitfield)>("glClear")(mask);
}

void glFinish(void)
{
    Real<void (*)(void)>("glFinish")();
    Mark("first_frame");
    ReportAndExit();
}

void glXSwapBuffers(Display *display, GLXDrawable drawable)
{
    Real<void (*)(Display *, GLXDrawable)>("glXSwapBuffers")(display, drawable);
    Mark("first_frame");
    ReportAndExit();
}
}
