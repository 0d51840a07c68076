// The native Wayland backend (libwayland-client, wayland-egl and EGL): what
// its files share. Internal to the module (module/module.h).
#pragma once

#include <cstddef>

#include "toolkit/backend/backend.h"
#include "toolkit/backend/backend_services.h"

#include <EGL/egl.h>
#include <cstdint>

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_surface;
struct wl_egl_window;
struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_decoration_manager_v1;
struct wp_viewporter;
struct wp_viewport;
struct wp_fractional_scale_manager_v1;

struct WaylandWindow {
    wl_display *display;
    wl_registry *registry;
    // Globals; the optional ones stay null where the compositor lacks them.
    wl_compositor *compositor;
    xdg_wm_base *wmBase;
    zxdg_decoration_manager_v1 *decorationManager;
    wp_viewporter *viewporter;
    wp_fractional_scale_manager_v1 *fractionalScaleManager;

    wl_surface *surface;
    xdg_surface *xdgSurface; // both null while libdecor holds the roles
    xdg_toplevel *toplevel;
    wp_viewport *viewport; // with fractional scale only

    wl_egl_window *eglWindow;
    EGLDisplay eglDisplay;
    EGLSurface eglSurface;
    EGLContext eglContext;

    // The latest configure not acted on yet: its size in logical units (0
    // for the client's choice) and its serial (0 when already acknowledged).
    bool configurePending;
    uint32_t configureSerial;
    int configureWidth, configureHeight;
    bool configured; // the first configure has come
    bool commitOwed; // a configure was acknowledged but no frame has followed

    int logicalWidth, logicalHeight; // the window's size in the compositor's units
    int scale;                       // integer output scale, 1 or more
    int scale120;                    // fractional scale in 120ths; 0 when not offered
    int bufferScale;                 // what the surface has been told
    // The largest logical size the compositor has been told (the drawable
    // limit at the scale in use), so that it is told again only on a change.
    int maxLogicalWidth, maxLogicalHeight;

    // Whether the latest configure has the window maximised or fullscreen,
    // and the size it had last while neither: what a configure that leaves
    // the size to the window brings back.
    bool configureConstrained;
    int floatingWidth, floatingHeight;

    // Whether a frame has been shown since the shell roles were made, and
    // whether the window must be painted again once roles made anew have
    // their first configure.
    bool framePresented;
    bool repaintOwed;
};

extern WaylandWindow wayland;

// The program's backend services (the event policy, the failure reports,
// the close signals), handed over as it loads the module: every call of one
// goes through it. Set before the backend is used.
extern const BackendServices *services;

// wayland_window.cpp: the open window and its end.
void CloseWaylandWindow(void);
bool PresentWaylandFrame(void);
// Acts on the latest configure: acknowledges it, takes its size.
void ApplyConfigure(void);
// The size a configure gives the window: where it leaves a side to the
// window (0), the floating size, as xdg-shell asks of a window restored from
// maximised or fullscreen; a size given while floating becomes the floating
// size.
void ChooseConfigureSize(int *width, int *height);
// Commits the surface once a configure has been acknowledged with no frame
// after it, so that the compositor sees the acknowledgement applied.
void CommitOwedConfigure(void);
// The size in pixels of the next frame's buffer: the logical size at the
// scale in use.
void BufferSize(int *width, int *height);
// Keeps the logical size within what the context can draw at the scale in
// use, and tells the compositor that largest size; resizes the EGL window
// to the buffer size, which the next frame then has.
void UpdateBufferSize(void);

// Where the compositor has asked for decorations drawn by the window, gives
// the shell roles to libdecor, unmapping a window already shown; the next
// configure maps it again (repaintOwed).
void FollowDecorationAnswer(void);

// wayland_loop.cpp
void RunWaylandMainLoop(ResizeHandler resize, DisplayHandler display);
// One line on standard error saying why the connection ended (lost, or a
// protocol error), then the end of the process with status 1.
[[noreturn]] void ReportConnectionEnd(void);
// The lost-connection line (with its newline) for that error (errno).
void FormatConnectionLost(char *line, size_t size, int error);

// wayland_outputs.cpp: output scales and the outputs the surface is on.
void BindOutput(uint32_t name, uint32_t version);
void ForgetOutput(uint32_t name);
// Follows the outputs the surface enters and leaves, and the fractional
// scale where offered.
void WatchSurfaceScale(void);
// The scale of the only output, before the surface is on any: the first
// frame's best guess.
int LoneOutputScale(void);
void ReleaseOutputs(void);

// wayland_keyboard.cpp: the seat's keyboard, for Escape.
void BindSeat(uint32_t name, uint32_t version);
void ForgetSeat(uint32_t name);
void ReleaseKeyboard(void);

// wayland_decorations.cpp: the frame's title bar and borders, by the
// compositor (xdg-decoration) or by libdecor where it draws none.
// Gives the surface its shell roles through libdecor; false when the
// compositor offers to draw decorations itself (and has not said it leaves
// them to the window) or libdecor is not installed.
bool DecorateWithLibdecor(const char *title);
// Asks the compositor to draw the decorations of the xdg toplevel, and
// follows its answer, then and later.
void RequestServerDecorations(void);
// Tells libdecor's frame the largest content size, in logical units; false
// when libdecor holds no frame.
bool LimitDecoratedSize(int width, int height);
// Whether the compositor has answered, since last asked, that the window is
// to draw its decorations itself, and libdecor can: once per answer.
bool ClientDecorationsAsked(void);
// The xdg-decoration object alone, before the roles it belongs to go.
void ReleaseServerDecoration(void);
void ReleaseDecorations(void);
