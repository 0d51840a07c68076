// The seat's keyboard, for Escape. The keymap the compositor sends is kept
// as it came and compiled only when the first key goes down, and only then
// is libxkbcommon loaded: most runs never see a key, and compiling costs
// milliseconds.
//
// A key that is already down when the window gets the keyboard does
// nothing, as on X11, where only a press while the window has the focus is
// a KeyPress: Escape held at that moment ends nothing until pressed again.
#include "toolkit/module/module_loader.h"
#include "toolkit/wayland/wayland.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

// The part of libxkbcommon the keyboard uses, looked up once loaded.
struct Xkb {
    decltype(&xkb_context_new) newContext;
    decltype(&xkb_context_unref) releaseContext;
    decltype(&xkb_keymap_new_from_string) newKeymap;
    decltype(&xkb_keymap_unref) releaseKeymap;
    decltype(&xkb_keymap_num_layouts_for_key) layoutsForKey;
    decltype(&xkb_keymap_key_get_syms_by_level) symbolsByLevel;
};
static Xkb xkb;
static void *xkbLibrary;

static bool LoadXkb(void)
{
    if (xkb.newContext)
        return true;
    void *library = OpenLocalLibrary(&xkbLibrary, "libxkbcommon.so.0");
    if (library && LookUp(library, "xkb_context_new", &xkb.newContext) &&
        LookUp(library, "xkb_context_unref", &xkb.releaseContext) &&
        LookUp(library, "xkb_keymap_new_from_string", &xkb.newKeymap) &&
        LookUp(library, "xkb_keymap_unref", &xkb.releaseKeymap) &&
        LookUp(library, "xkb_keymap_num_layouts_for_key", &xkb.layoutsForKey) &&
        LookUp(library, "xkb_keymap_key_get_syms_by_level", &xkb.symbolsByLevel))
        return true;
    xkb = {};
    return false;
}

static wl_seat *seat;
static uint32_t seatName;
static wl_keyboard *keyboard;
static int keymapFd = -1;
static uint32_t keymapSize;
static uint32_t layout; // the active group, from wl_keyboard.modifiers
static xkb_context *xkbContext;
static xkb_keymap *keymap;

static void DropKeymap(void)
{
    if (keymap)
        xkb.releaseKeymap(keymap);
    keymap = nullptr;
    if (keymapFd >= 0)
        close(keymapFd);
    keymapFd = -1;
}

static void ReceiveKeymap(void *, wl_keyboard *, uint32_t format, int32_t fd, uint32_t size)
{
    DropKeymap();
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        keymapFd = fd;
        keymapSize = size;
    } else {
        close(fd);
    }
}

static bool CompileKeymap(void)
{
    if (keymap)
        return true;
    if (keymapFd < 0 || !LoadXkb())
        return false;
    void *text = mmap(nullptr, keymapSize, PROT_READ, MAP_PRIVATE, keymapFd, 0);
    close(keymapFd);
    keymapFd = -1;
    if (text == MAP_FAILED)
        return false;
    if (!xkbContext)
        xkbContext = xkb.newContext(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (xkbContext)
        keymap = xkb.newKeymap(xkbContext, static_cast<const char *>(text),
                               XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, keymapSize);
    return keymap != nullptr;
}

static void Enter(void *, wl_keyboard *, uint32_t, wl_surface *, wl_array *)
{
}

static void Leave(void *, wl_keyboard *, uint32_t, wl_surface *)
{
}

// Level 0 is the key without modifiers, so Escape counts with any held.
static void Key(void *, wl_keyboard *, uint32_t, uint32_t, uint32_t key, uint32_t state)
{
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED || !CompileKeymap())
        return;
    xkb_keycode_t code = key + 8; // evdev codes, as XKB numbers them
    xkb_layout_index_t layouts = xkb.layoutsForKey(keymap, code);
    xkb_layout_index_t keyLayout = layout < layouts ? layout : 0;
    const xkb_keysym_t *symbols = nullptr;
    int count = xkb.symbolsByLevel(keymap, code, keyLayout, 0, &symbols);
    if (count == 1 && symbols[0] == XKB_KEY_Escape)
        services->NoteEscape();
}

static void Modifiers(void *, wl_keyboard *, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t group)
{
    layout = group;
}

static void RepeatInfo(void *, wl_keyboard *, int32_t, int32_t)
{
}

static const wl_keyboard_listener keyboardListener = {ReceiveKeymap, Enter,     Leave,
                                                      Key,           Modifiers, RepeatInfo};

static void ReleaseKeyboardDevice(void)
{
    if (!keyboard)
        return;
    if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(keyboard);
    else
        wl_keyboard_destroy(keyboard);
    keyboard = nullptr;
    DropKeymap();
}

static void Capabilities(void *, wl_seat *, uint32_t capabilities)
{
    bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (hasKeyboard && !keyboard) {
        keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(keyboard, &keyboardListener, nullptr);
    } else if (!hasKeyboard) {
        ReleaseKeyboardDevice();
    }
}

static void Name(void *, wl_seat *, const char *)
{
}

static const wl_seat_listener seatListener = {Capabilities, Name};

// One seat is enough: the program only ever listens for Escape.
void BindSeat(uint32_t name, uint32_t version)
{
    if (seat)
        return;
    seat = static_cast<wl_seat *>(
        wl_registry_bind(wayland.registry, name, &wl_seat_interface, version < 5 ? version : 5));
    seatName = name;
    wl_seat_add_listener(seat, &seatListener, nullptr);
}

void ForgetSeat(uint32_t name)
{
    if (seat && name == seatName)
        ReleaseKeyboard();
}

void ReleaseKeyboard(void)
{
    ReleaseKeyboardDevice();
    if (seat) {
        if (wl_seat_get_version(seat) >= WL_SEAT_RELEASE_SINCE_VERSION)
            wl_seat_release(seat);
        else
            wl_seat_destroy(seat);
    }
    seat = nullptr;
    if (xkbContext)
        xkb.releaseContext(xkbContext);
    xkbContext = nullptr;
    // The library stays loaded, as a later window may need it again.
    layout = 0;
}
