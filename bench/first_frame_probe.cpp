// Preloaded into the program under measurement: notes when each start-up
// stage ends, and ends the process as soon as the first frame has been
// presented. The times go to the file that HALVENOR_BENCH_REPORT names, one
// "stage nanoseconds" line each, on the monotonic clock.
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
