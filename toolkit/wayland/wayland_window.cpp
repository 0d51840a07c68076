// The Wayland backend's window: the connection and its globals, an xdg-shell
// toplevel, its EGL context, and presenting frames.
#include "toolkit/egl/egl_context.h"
#include "toolkit/module/module.h"
#include "toolkit/wayland/wayland.h"

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <EGL/eglext.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

WaylandWindow wayland;
const BackendServices *services;

static uint32_t Version(uint32_t offered, uint32_t wanted)
{
    return std::min(offered, wanted);
}

static void AnnounceGlobal(void *, wl_registry *registry, uint32_t name, const char *interface,
                           uint32_t version)
{
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        wayland.compositor = static_cast<wl_compositor *>(
            wl_registry_bind(registry, name, &wl_compositor_interface, Version(version, 4)));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        wayland.wmBase =
            static_cast<xdg_wm_base *>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    else if (std::strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0)
        wayland.decorationManager = static_cast<zxdg_decoration_manager_v1 *>(
            wl_registry_bind(registry, name, &zxdg_decoration_manager_v1_interface, 1));
    else if (std::strcmp(interface, wp_viewporter_interface.name) == 0)
        wayland.viewporter = static_cast<wp_viewporter *>(
            wl_registry_bind(registry, name, &wp_viewporter_interface, 1));
    else if (std::strcmp(interface, wp_fractional_scale_manager_v1_interface.name) == 0)
        wayland.fractionalScaleManager = static_cast<wp_fractional_scale_manager_v1 *>(
            wl_registry_bind(registry, name, &wp_fractional_scale_manager_v1_interface, 1));
    else if (std::strcmp(interface, wl_output_interface.name) == 0)
        BindOutput(name, version);
    else if (std::strcmp(interface, wl_seat_interface.name) == 0)
        BindSeat(name, version);
}

static void RemoveGlobal(void *, wl_registry *, uint32_t name)
{
    ForgetOutput(name);
    ForgetSeat(name);
}

static const wl_registry_listener registryListener = {AnnounceGlobal, RemoveGlobal};

static void AnswerPing(void *, xdg_wm_base *wmBase, uint32_t serial)
{
    xdg_wm_base_pong(wmBase, serial);
}

static const xdg_wm_base_listener wmBaseListener = {AnswerPing};

static void ConfigureSurface(void *, xdg_surface *, uint32_t serial)
{
    wayland.configureSerial = serial;
    wayland.configurePending = true;
    wayland.configured = true;
}

static const xdg_surface_listener xdgSurfaceListener = {ConfigureSurface};

// Whether the states list maximised or fullscreen: the compositor's size then
// is no size of the window's own.
static bool Constrained(wl_array *states)
{
    const uint32_t *state = static_cast<const uint32_t *>(states->data);
    for (size_t i = 0; i < states->size / sizeof *state; ++i)
        if (state[i] == XDG_TOPLEVEL_STATE_MAXIMIZED || state[i] == XDG_TOPLEVEL_STATE_FULLSCREEN)
            return true;
    return false;
}

// The size comes with the states; xdg_surface.configure then ends the set.
static void ConfigureToplevel(void *, xdg_toplevel *, int32_t width, int32_t height,
                              wl_array *states)
{
    wayland.configureWidth = width;
    wayland.configureHeight = height;
    wayland.configureConstrained = Constrained(states);
}

static void CloseToplevel(void *, xdg_toplevel *)
{
    services->NoteCloseRequest();
}

// xdg_wm_base is bound at version 1, which has neither configure_bounds nor
// wm_capabilities.
static const xdg_toplevel_listener toplevelListener = {ConfigureToplevel, CloseToplevel, nullptr,
                                                       nullptr};

// The plain xdg-shell roles, with the compositor's decorations where it
// draws them.
static void CreateToplevel(const char *title)
{
    wayland.xdgSurface = xdg_wm_base_get_xdg_surface(wayland.wmBase, wayland.surface);
    xdg_surface_add_listener(wayland.xdgSurface, &xdgSurfaceListener, nullptr);
    wayland.toplevel = xdg_surface_get_toplevel(wayland.xdgSurface);
    xdg_toplevel_add_listener(wayland.toplevel, &toplevelListener, nullptr);
    xdg_toplevel_set_title(wayland.toplevel, title);
    // Desktops match the window to the desktop entry (its StartupWMClass) by it.
    xdg_toplevel_set_app_id(wayland.toplevel, "halvenor");
    RequestServerDecorations();
    wl_surface_commit(wayland.surface);
}

// The largest logical size whose buffer, at the scale in use, is at most
// limit pixels.
static int LargestLogicalSize(int limit)
{
    if (wayland.scale120 > 0) {
        // (Rounded as the buffer size is; wide, as a scale below 1 grows it.)
        long long largest = (static_cast<long long>(limit) * 120 + 59) / wayland.scale120;
        return static_cast<int>(std::min<long long>(largest, INT_MAX));
    }
    return limit / wayland.scale;
}

// Keeps the window within what the context can draw at the scale in use
// (the policy's drawable limit), whatever the compositor asked: on Wayland
// the window sets its own size, which the compositor takes (sway does,
// even past the largest size it was told). Tells the compositor
// that largest size too, so that it asks for no larger. This is Wayland's
// way of what X11's size hints and Win32's tracking size do. (Like the
// size, it takes effect with the next commit.)
static void KeepWithinDrawableLimit(void)
{
    int limitWidth = 0, limitHeight = 0;
    services->NotedDrawableLimit(&limitWidth, &limitHeight);
    if (limitWidth <= 0 || limitHeight <= 0)
        return;
    int maxWidth = LargestLogicalSize(limitWidth);
    int maxHeight = LargestLogicalSize(limitHeight);
    wayland.logicalWidth = std::min(wayland.logicalWidth, maxWidth);
    wayland.logicalHeight = std::min(wayland.logicalHeight, maxHeight);
    if (maxWidth == wayland.maxLogicalWidth && maxHeight == wayland.maxLogicalHeight)
        return;
    wayland.maxLogicalWidth = maxWidth;
    wayland.maxLogicalHeight = maxHeight;
    if (!LimitDecoratedSize(maxWidth, maxHeight) && wayland.toplevel)
        xdg_toplevel_set_max_size(wayland.toplevel, maxWidth, maxHeight);
}

void FollowDecorationAnswer(void)
{
    if (!wayland.toplevel || !ClientDecorationsAsked())
        return;
    ReleaseServerDecoration();
    // New roles need a surface without a buffer.
    if (wayland.framePresented) {
        wl_surface_attach(wayland.surface, nullptr, 0, 0);
        wl_surface_commit(wayland.surface);
    }
    xdg_toplevel_destroy(wayland.toplevel);
    xdg_surface_destroy(wayland.xdgSurface);
    wayland.toplevel = nullptr;
    wayland.xdgSurface = nullptr;
    wayland.configured = wayland.configurePending = wayland.commitOwed = false;
    wayland.configureSerial = 0;
    wayland.framePresented = false;
    wayland.repaintOwed = true;
    if (!DecorateWithLibdecor(services->ProgramTitle()))
        CreateToplevel(services->ProgramTitle());
    // The new roles are told the largest size afresh.
    wayland.maxLogicalWidth = wayland.maxLogicalHeight = 0;
    KeepWithinDrawableLimit();
}

void BufferSize(int *width, int *height)
{
    if (wayland.scale120 > 0) {
        // Rounded half away from zero, as wp_fractional_scale_v1 asks.
        *width = (wayland.logicalWidth * wayland.scale120 + 60) / 120;
        *height = (wayland.logicalHeight * wayland.scale120 + 60) / 120;
    } else {
        *width = wayland.logicalWidth * wayland.scale;
        *height = wayland.logicalHeight * wayland.scale;
    }
}

void UpdateBufferSize(void)
{
    KeepWithinDrawableLimit();
    int width = 0, height = 0;
    BufferSize(&width, &height);
    if (wayland.eglWindow)
        wl_egl_window_resize(wayland.eglWindow, std::max(width, 1), std::max(height, 1), 0, 0);
}

void ApplyConfigure(void)
{
    if (!wayland.configurePending)
        return;
    wayland.configurePending = false;
    if (wayland.configureSerial)
        xdg_surface_ack_configure(wayland.xdgSurface, wayland.configureSerial);
    wayland.configureSerial = 0;
    wayland.commitOwed = true;
    ChooseConfigureSize(&wayland.configureWidth, &wayland.configureHeight);
    wayland.logicalWidth = wayland.configureWidth;
    wayland.logicalHeight = wayland.configureHeight;
    UpdateBufferSize();
}

void ChooseConfigureSize(int *width, int *height)
{
    if (*width <= 0)
        *width = wayland.floatingWidth;
    if (*height <= 0)
        *height = wayland.floatingHeight;
    if (!wayland.configureConstrained) {
        wayland.floatingWidth = *width;
        wayland.floatingHeight = *height;
    }
}

void CommitOwedConfigure(void)
{
    if (!wayland.commitOwed)
        return;
    wl_surface_commit(wayland.surface);
    wayland.commitOwed = false;
}

// A failure once the compositor has gone is its going: said as such, with
// nothing released through the dead connection (libdecor's plugin crashes
// on it) and no box.
static void EndIfConnectionLost(void)
{
    if (wl_display_get_error(wayland.display) != 0 ||
        services->ConnectionHungUp(wl_display_get_fd(wayland.display)))
        ReportConnectionEnd();
}

// Releases whatever was made so far, then says why the window cannot open.
static bool GiveUp(const char *what, const char *why, const char *advice)
{
    EndIfConnectionLost();
    return services->GiveUpOpening(CloseWaylandWindow, what, why, advice, LINE_ONLY);
}

// The same for a failure in the driver, which may have run short of
// descriptors or memory; with the "Error" box.
static bool GiveUpInDriver(int error, const char *what, const char *why)
{
    EndIfConnectionLost();
    return services->GiveUpInDriver(CloseWaylandWindow, error, what, why,
                                    services->kCheckGlDrivers);
}

// libwayland writes its own lines about a protocol error before the call
// fails; the backend says it in one line of its own (ReportConnectionEnd).
static void KeepQuiet(const char *, va_list)
{
}

// The globals in one round trip; no window without a compositor and
// xdg-shell.
static bool Connect(void)
{
    wl_log_set_handler_client(KeepQuiet);
    const char *name = std::getenv("WAYLAND_DISPLAY");
    // Until the first round trip has come back.
    services->AwaitFirstAnswer(services->ProgramTitle(), name && *name ? name : "wayland-0", true);
    wayland.display = wl_display_connect(nullptr);
    if (!wayland.display) {
        int connectError = errno;
        services->StopAwaitingAnswer();
        return services->ReportNoConnection(connectError, "WAYLAND_DISPLAY");
    }
    services->WatchForDriverCrash();
    static char lostLine[512];
    FormatConnectionLost(lostLine, sizeof lostLine, EPIPE);
    services->WatchDisplayConnection(wl_display_get_fd(wayland.display), lostLine);
    wayland.registry = wl_display_get_registry(wayland.display);
    wl_registry_add_listener(wayland.registry, &registryListener, nullptr);
    if (wl_display_roundtrip(wayland.display) < 0)
        ReportConnectionEnd();
    services->StopAwaitingAnswer();
    if (!wayland.compositor || !wayland.wmBase)
        return GiveUp(services->kNoWindow, "the Wayland compositor offers no xdg-shell",
                      "Run it on a desktop compositor, or on X11 with DISPLAY set.");
    xdg_wm_base_add_listener(wayland.wmBase, &wmBaseListener, nullptr);
    return true;
}

static EGLConfig config;

static bool CreateContext(unsigned displayMode)
{
    wayland.eglDisplay = StartEglDisplay(EGL_PLATFORM_WAYLAND_KHR, wayland.display);
    if (wayland.eglDisplay == EGL_NO_DISPLAY)
        return GiveUpInDriver(errno, services->kNoSurface,
                              "EGL cannot start on the Wayland display");
    bool withDepth = (displayMode & DISPLAY_DEPTH16) != 0;
    if (!ChooseEglConfig(wayland.eglDisplay, EGL_WINDOW_BIT, withDepth, &config))
        return GiveUpInDriver(errno, services->kNoSurface,
                              withDepth ? "no RGB EGL config with a depth buffer"
                                        : "no RGB EGL config");
    wayland.eglContext = CreateEglContext(wayland.eglDisplay, config);
    if (wayland.eglContext == EGL_NO_CONTEXT)
        return GiveUpInDriver(errno, services->kNoContext, "no desktop OpenGL context through EGL");
    return true;
}

// The EGL window has the first frame's size from the start: Mesa takes the
// size of its first buffer when the context is made current.
static bool MakeContextCurrent(void)
{
    int width = 0, height = 0;
    BufferSize(&width, &height);
    wayland.eglWindow =
        wl_egl_window_create(wayland.surface, std::max(width, 1), std::max(height, 1));
    wayland.eglSurface =
        eglCreateWindowSurface(wayland.eglDisplay, config,
                               reinterpret_cast<EGLNativeWindowType>(wayland.eglWindow), nullptr);
    if (wayland.eglSurface == EGL_NO_SURFACE)
        return GiveUpInDriver(errno, services->kNoSurface,
                              "EGL cannot make a surface for the window");
    if (!eglMakeCurrent(wayland.eglDisplay, wayland.eglSurface, wayland.eglSurface,
                        wayland.eglContext))
        return GiveUpInDriver(errno, services->kNoContext, "eglMakeCurrent failed");
    // A swap never waits for the compositor's frame callback, which a
    // hidden window never gets.
    eglSwapInterval(wayland.eglDisplay, 0);
    return true;
}

static void WaitForConfigure(void)
{
    while (!wayland.configured)
        if (wl_display_dispatch(wayland.display) < 0)
            ReportConnectionEnd();
}

static bool OpenWaylandWindow(const WindowRequest &request)
{
    wayland = {};
    wayland.scale = 1;
    wayland.bufferScale = 1;
    if (!Connect())
        return false;

    // Wayland places windows itself: only the size is the program's.
    wayland.logicalWidth = wayland.floatingWidth = request.width;
    wayland.logicalHeight = wayland.floatingHeight = request.height;
    wayland.surface = wl_compositor_create_surface(wayland.compositor);
    WatchSurfaceScale();
    if (!DecorateWithLibdecor(request.title))
        CreateToplevel(request.title);
    // The first configure is on its way while EGL loads the driver.
    if (!CreateContext(request.displayMode))
        return false;
    WaitForConfigure();
    // A compositor that leaves the decorations to the window says so with
    // the first configure: libdecor's roles then come before any frame.
    FollowDecorationAnswer();
    WaitForConfigure();

    // The outputs have told their scales by now; the surface will say
    // which it is on only once it shows.
    wayland.scale = LoneOutputScale();
    ApplyConfigure();
    if (!MakeContextCurrent())
        return false;

    services->SetInitialContextState();
    // Wayland sets no largest surface of its own: the GL's counts. The
    // first configure came before it was known.
    DrawableLimit limit = services->ReadDrawableLimit(INT_MAX, INT_MAX);
    services->NoteDrawableLimit(limit.width, limit.height);
    UpdateBufferSize();
    services->NoteFirstFrameOwed(services->ProgramTitle());
    return true;
}

void CloseWaylandWindow(void)
{
    if (!wayland.display)
        return;
    if (wayland.eglDisplay != EGL_NO_DISPLAY) {
        eglMakeCurrent(wayland.eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (wayland.eglContext != EGL_NO_CONTEXT)
            eglDestroyContext(wayland.eglDisplay, wayland.eglContext);
        if (wayland.eglSurface != EGL_NO_SURFACE)
            eglDestroySurface(wayland.eglDisplay, wayland.eglSurface);
        eglTerminate(wayland.eglDisplay);
    }
    if (wayland.eglWindow)
        wl_egl_window_destroy(wayland.eglWindow);
    ReleaseDecorations();
    if (wayland.toplevel)
        xdg_toplevel_destroy(wayland.toplevel);
    if (wayland.xdgSurface)
        xdg_surface_destroy(wayland.xdgSurface);
    ReleaseOutputs();
    if (wayland.surface)
        wl_surface_destroy(wayland.surface);
    ReleaseKeyboard();
    if (wayland.decorationManager)
        zxdg_decoration_manager_v1_destroy(wayland.decorationManager);
    if (wayland.fractionalScaleManager)
        wp_fractional_scale_manager_v1_destroy(wayland.fractionalScaleManager);
    if (wayland.viewporter)
        wp_viewporter_destroy(wayland.viewporter);
    if (wayland.wmBase)
        xdg_wm_base_destroy(wayland.wmBase);
    if (wayland.compositor)
        wl_compositor_destroy(wayland.compositor);
    if (wayland.registry)
        wl_registry_destroy(wayland.registry);
    wl_display_flush(wayland.display);
    wl_display_disconnect(wayland.display);
    wayland = {};
    services->StopWatchingForDriverCrash();
    services->NoteFirstFrameFinished();
}

// The new buffer scale (or viewport) goes with the first frame of the new
// size: a buffer of the old size might not divide by it.
static void ApplyBufferScale(void)
{
    if (wayland.viewport) {
        wp_viewport_set_destination(wayland.viewport, wayland.logicalWidth, wayland.logicalHeight);
        return;
    }
    if (wayland.bufferScale != wayland.scale) {
        wl_surface_set_buffer_scale(wayland.surface, wayland.scale);
        wayland.bufferScale = wayland.scale;
    }
}

static void SwapWaylandBuffers(void)
{
    eglSwapBuffers(wayland.eglDisplay, wayland.eglSurface);
}

bool PresentWaylandFrame(void)
{
    if (!wayland.display)
        return false;
    // Roles made anew take no buffer before their first configure; the
    // window is painted again once it has come (repaintOwed).
    if (!wayland.configured)
        return true;
    ApplyBufferScale();
    services->PresentContextFrame(SwapWaylandBuffers);
    wayland.commitOwed = false;
    // The driver has drawn a whole frame: what it needed to set up is there.
    if (!wayland.framePresented)
        services->StopWatchingForDriverCrash();
    wayland.framePresented = true;
    services->NoteFirstFrameFinished();
    return true;
}

static const ToolkitBackend waylandBackend = {OpenWaylandWindow, RunWaylandMainLoop,
                                              PresentWaylandFrame};

static const ToolkitBackend *TakeServices(const BackendServices &given)
{
    services = &given;
    return &waylandBackend;
}

TOOLKIT_MODULE_EXPORT halvenorModule = {TakeServices, nullptr};
