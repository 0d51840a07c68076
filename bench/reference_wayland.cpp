// The lower bound for start-up and memory on Wayland: the same frame in the
// same kind of window, straight on libwayland-client, wayland-egl and EGL
// with xdg-shell, no toolkit. Not a product: it asks for server-side
// decorations, acknowledges configures and closes, and does nothing else.
#include "render/scene.h"
#include "toolkit/toolkit.h"

#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <cstdio>
#include <cstring>

// Draws the scene on a Wayland surface and redraws it after each batch of configures, until a
// close request or a failed connection. The registry listener binds the globals, and the shell
// listeners record a configure or a close in static variables, which main acts on between
// dispatches. PresentFrame reads the static EGL display and surface, so both must be set before
// the first DrawScene.
static wl_compositor *compositor;
static xdg_wm_base *wmBase;
static zxdg_decoration_manager_v1 *decorationManager;
static EGLDisplay eglDisplay;
static EGLSurface eglSurface;
static bool configured, closed;
static uint32_t configureSerial;

// The swap attaches the drawn buffer and commits the surface, which also puts the last
// acknowledged configure into effect.
bool PresentFrame(void)
{
    return eglSwapBuffers(eglDisplay, eglSurface);
}

// Called for each global the compositor announces, first during main's roundtrip. A variable stays
// null if its global is not offered.
static void Global(void *, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    if (std::strcmp(interface, "wl_compositor") == 0)
        compositor = static_cast<wl_compositor *>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (std::strcmp(interface, "xdg_wm_base") == 0)
        wmBase =
            static_cast<xdg_wm_base *>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    else if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
        decorationManager = static_cast<zxdg_decoration_manager_v1 *>(
            wl_registry_bind(registry, name, &zxdg_decoration_manager_v1_interface, 1));
}

static void GlobalRemove(void *, wl_registry *, uint32_t)
{
}
static const wl_registry_listener registryListener = {Global, GlobalRemove};

static void Ping(void *, xdg_wm_base *base, uint32_t serial)
{
    xdg_wm_base_pong(base, serial);
}
static const xdg_wm_base_listener wmBaseListener = {Ping};

static void SurfaceConfigure(void *, xdg_surface *, uint32_t serial)
{
    // Only the latest serial is kept, since acknowledging it covers the earlier ones. If 7 and 8
    // arrive in one dispatch, main acknowledges 8 and draws once.
    configureSerial = serial;
    configured = true;
}
static const xdg_surface_listener surfaceListener = {SurfaceConfigure};

static void ToplevelConfigure(void *, xdg_toplevel *, int32_t, int32_t, wl_array *)
{
}
static void ToplevelClose(void *, xdg_toplevel *)
{
    closed = true;
}
// The null entries belong to events of later xdg_toplevel versions, which are not sent because
// wmBase is bound at version 1.
static const xdg_toplevel_listener toplevelListener = {ToplevelConfigure, ToplevelClose, nullptr,
                                                       nullptr};

int main()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "reference: cannot connect to the Wayland compositor\n");
        return 1;
    }
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    // Waits until the server has handled the requests so far, so its globals have been announced
    // before the check below.
    wl_display_roundtrip(display);
    if (!compositor || !wmBase) {
        std::fprintf(stderr, "reference: no xdg-shell\n");
        return 1;
    }
    xdg_wm_base_add_listener(wmBase, &wmBaseListener, nullptr);

    wl_surface *surface = wl_compositor_create_surface(compositor);
    xdg_surface *shellSurface = xdg_wm_base_get_xdg_surface(wmBase, surface);
    xdg_surface_add_listener(shellSurface, &surfaceListener, nullptr);
    xdg_toplevel *toplevel = xdg_surface_get_toplevel(shellSurface);
    xdg_toplevel_add_listener(toplevel, &toplevelListener, nullptr);
    xdg_toplevel_set_title(toplevel, "Halvenor reference");
    if (decorationManager)
        zxdg_toplevel_decoration_v1_set_mode(
            zxdg_decoration_manager_v1_get_toplevel_decoration(decorationManager, toplevel),
            ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    wl_surface_commit(surface);

    eglDisplay = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, display, nullptr);
    eglInitialize(eglDisplay, nullptr, nullptr);
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_WINDOW_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_DEPTH_SIZE,
                                 16,
                                 EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(eglDisplay, attributes, &config, 1, &count) || count < 1) {
        std::fprintf(stderr, "reference: no EGL config\n");
        return 1;
    }
    // The bound API decides what eglCreateContext makes. The default is OpenGL ES, while the
    // config was chosen for desktop OpenGL.
    eglBindAPI(EGL_OPENGL_API);
    EGLContext context = eglCreateContext(eglDisplay, config, EGL_NO_CONTEXT, nullptr);

    // A dispatch may deliver other events first, hence the loop. Giving the surface a buffer
    // before its first configure is acknowledged would be a protocol error, so drawing has to wait
    // for this.
    while (!configured)
        wl_display_dispatch(display);
    xdg_surface_ack_configure(shellSurface, configureSerial);
    configured = false;
    wl_egl_window *eglWindow = wl_egl_window_create(surface, 250, 250);
    eglSurface = eglCreateWindowSurface(eglDisplay, config,
                                        reinterpret_cast<EGLNativeWindowType>(eglWindow), nullptr);
    eglMakeCurrent(eglDisplay, eglSurface, eglSurface, context);
    // At interval 0 a swap does not wait for the compositor's frame callback, which may be held
    // back while the window is hidden.
    eglSwapInterval(eglDisplay, 0);

    SetupRenderState();
    ReshapeView(250, 250);
    DrawScene();
    // The dispatch sleeps until events come and returns -1 when the connection fails, which ends
    // the loop.
    while (!closed && wl_display_dispatch(display) >= 0) {
        if (configured) {
            xdg_surface_ack_configure(shellSurface, configureSerial);
            configured = false;
            DrawScene();
        }
    }

    // Releasing the context and surface first lets the destroy calls take effect at once. The
    // wl_egl_window must outlive the EGL surface made from it.
    eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(eglDisplay, context);
    eglDestroySurface(eglDisplay, eglSurface);
    eglTerminate(eglDisplay);
    wl_egl_window_destroy(eglWindow);
    wl_display_disconnect(display);
    return 0;
}
