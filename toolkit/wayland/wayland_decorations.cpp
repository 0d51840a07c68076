// The window's title bar and borders. Compositors that draw them (sway,
// KDE) say so with xdg-decoration; for those that leave them to the client
// (GNOME, weston) libdecor draws them. libdecor is loaded only there: it
// costs milliseconds, and where it is not installed the window simply has
// no decorations.
#include "toolkit/module/module_loader.h"
#include "toolkit/wayland/wayland.h"

#include "xdg-decoration-unstable-v1-client-protocol.h"

#include <libdecor.h>
#include <wayland-client.h>

#include <cstdio>
#include <unistd.h>

static zxdg_toplevel_decoration_v1 *serverDecoration;
// The compositor's latest answer leaves the decorations to the window
// (sway's "border csd", cage), and whether the loop has yet to act on it.
static bool clientSide, clientSideNew;
// libdecor was loaded but could not decorate: no second try.
static bool libdecorRefused;

// Comes after the mode asked for, and again whenever the compositor changes
// its mind.
static void TakeDecorationMode(void *, zxdg_toplevel_decoration_v1 *, uint32_t mode)
{
    bool wasClientSide = clientSide;
    clientSide = mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE;
    clientSideNew = clientSideNew || (clientSide && !wasClientSide);
}

static const zxdg_toplevel_decoration_v1_listener serverDecorationListener = {TakeDecorationMode};

void RequestServerDecorations(void)
{
    if (!wayland.decorationManager)
        return;
    clientSide = clientSideNew = false;
    serverDecoration = zxdg_decoration_manager_v1_get_toplevel_decoration(wayland.decorationManager,
                                                                          wayland.toplevel);
    zxdg_toplevel_decoration_v1_add_listener(serverDecoration, &serverDecorationListener, nullptr);
    zxdg_toplevel_decoration_v1_set_mode(serverDecoration,
                                         ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
}

void ReleaseServerDecoration(void)
{
    if (serverDecoration)
        zxdg_toplevel_decoration_v1_destroy(serverDecoration);
    serverDecoration = nullptr;
}

// The part of libdecor the window uses, looked up in the library once
// loaded.
struct Libdecor {
    void *library;
    decltype(&libdecor_new) create;
    decltype(&libdecor_unref) release;
    decltype(&libdecor_decorate) decorate;
    decltype(&libdecor_frame_unref) releaseFrame;
    decltype(&libdecor_frame_set_title) setTitle;
    decltype(&libdecor_frame_set_app_id) setAppId;
    decltype(&libdecor_frame_set_max_content_size) setMaxContentSize;
    decltype(&libdecor_frame_map) map;
    decltype(&libdecor_frame_commit) commit;
    decltype(&libdecor_configuration_get_content_size) contentSize;
    decltype(&libdecor_configuration_get_window_state) windowState;
    decltype(&libdecor_state_new) newState;
    decltype(&libdecor_state_free) freeState;
};

static Libdecor decor;
static void *libdecorLibrary;
static libdecor *decorContext;
static libdecor_frame *frame;

static bool LoadLibdecor(void)
{
    decor.library = OpenLocalLibrary(&libdecorLibrary, "libdecor-0.so.0");
    if (!decor.library)
        return false;
    if (LookUp(decor.library, "libdecor_new", &decor.create) &&
        LookUp(decor.library, "libdecor_unref", &decor.release) &&
        LookUp(decor.library, "libdecor_decorate", &decor.decorate) &&
        LookUp(decor.library, "libdecor_frame_unref", &decor.releaseFrame) &&
        LookUp(decor.library, "libdecor_frame_set_title", &decor.setTitle) &&
        LookUp(decor.library, "libdecor_frame_set_app_id", &decor.setAppId) &&
        LookUp(decor.library, "libdecor_frame_set_max_content_size", &decor.setMaxContentSize) &&
        LookUp(decor.library, "libdecor_frame_map", &decor.map) &&
        LookUp(decor.library, "libdecor_frame_commit", &decor.commit) &&
        LookUp(decor.library, "libdecor_configuration_get_content_size", &decor.contentSize) &&
        LookUp(decor.library, "libdecor_configuration_get_window_state", &decor.windowState) &&
        LookUp(decor.library, "libdecor_state_new", &decor.newState) &&
        LookUp(decor.library, "libdecor_state_free", &decor.freeState))
        return true;
    decor = {};
    return false;
}

// libdecor cannot go on with this compositor: as a protocol error does, it
// ends the program.
static void ReportLibdecorError(libdecor *, libdecor_error, const char *message)
{
    std::fprintf(stderr,
                 "%s: the window decorations failed on this Wayland compositor (%s). Start it "
                 "again on X11 (set DISPLAY), or report the compositor's name.\n",
                 services->ProgramTitle(), message);
    _exit(1);
}

static libdecor_interface contextInterface;

// libdecor acknowledges the configure itself as the new size is committed;
// the loop then takes the size like any other configure's.
static void Configure(libdecor_frame *configured, libdecor_configuration *configuration, void *)
{
    libdecor_window_state windowState = LIBDECOR_WINDOW_STATE_NONE;
    decor.windowState(configuration, &windowState);
    wayland.configureConstrained =
        (windowState & (LIBDECOR_WINDOW_STATE_MAXIMIZED | LIBDECOR_WINDOW_STATE_FULLSCREEN)) != 0;
    int width = 0, height = 0;
    if (!decor.contentSize(configuration, configured, &width, &height))
        width = height = 0;
    ChooseConfigureSize(&width, &height);
    libdecor_state *state = decor.newState(width, height);
    decor.commit(configured, state, configuration);
    decor.freeState(state);
    wayland.configureWidth = width;
    wayland.configureHeight = height;
    wayland.configureSerial = 0;
    wayland.configurePending = true;
    wayland.configured = true;
}

static void Close(libdecor_frame *, void *)
{
    services->NoteCloseRequest();
}

// The decorations are subsurfaces that show only with the window's commit.
static void CommitWindow(libdecor_frame *, void *)
{
    wl_surface_commit(wayland.surface);
}

static void DismissPopup(libdecor_frame *, const char *, void *)
{
}

static libdecor_frame_interface frameInterface;

bool ClientDecorationsAsked(void)
{
    bool asked = clientSideNew && clientSide;
    clientSideNew = false;
    return asked && !frame && !libdecorRefused && (decor.library || LoadLibdecor());
}

bool DecorateWithLibdecor(const char *title)
{
    if ((wayland.decorationManager && !clientSide) || (!decor.library && !LoadLibdecor()))
        return false;
    // (The interfaces' reserved members stay null.)
    contextInterface.error = ReportLibdecorError;
    frameInterface.configure = Configure;
    frameInterface.close = Close;
    frameInterface.commit = CommitWindow;
    frameInterface.dismiss_popup = DismissPopup;
    decorContext = decor.create(wayland.display, &contextInterface);
    if (decorContext)
        frame = decor.decorate(decorContext, wayland.surface, &frameInterface, nullptr);
    if (!frame) {
        ReleaseDecorations();
        libdecorRefused = true;
        return false;
    }
    decor.setTitle(frame, title);
    decor.setAppId(frame, "halvenor");
    decor.map(frame);
    return true;
}

bool LimitDecoratedSize(int width, int height)
{
    if (!frame)
        return false;
    decor.setMaxContentSize(frame, width, height);
    return true;
}

void ReleaseDecorations(void)
{
    ReleaseServerDecoration();
    clientSide = clientSideNew = false;
    if (frame)
        decor.releaseFrame(frame);
    frame = nullptr;
    if (decorContext)
        decor.release(decorContext);
    decorContext = nullptr;
    // The library stays loaded: its plugin may have left handlers behind.
    decor = {};
}
