// Stand-ins for three libxkbcommon calls that SDL 2.26's Wayland keyboard
// code makes with arguments the library does not check. The dynamic linker
// binds SDL's calls to these definitions first; each one turns the crashing
// case into a harmless one and passes every other call on unchanged.
#include <xkbcommon/xkbcommon.h>

#include <dlfcn.h>

typedef int (*SymsByLevelCall)(xkb_keymap *, xkb_keycode_t, xkb_layout_index_t, xkb_level_index_t,
                               const xkb_keysym_t **);
typedef xkb_state_component (*UpdateMaskCall)(xkb_state *, xkb_mod_mask_t, xkb_mod_mask_t,
                                              xkb_mod_mask_t, xkb_layout_index_t,
                                              xkb_layout_index_t, xkb_layout_index_t);
typedef void (*KeyForEachCall)(xkb_keymap *, xkb_keymap_key_iter_t, void *);

// The library's own definition, the next one after ours.
static void *LibraryCall(const char *name)
{
    return dlsym(RTLD_NEXT, name);
}

// A key that is held when the window first gets the keyboard is looked up in
// layout XKB_LAYOUT_INVALID (no layout has been announced yet); the library
// wraps that to one past the keymap's last layout and reads out of bounds.
// Until the compositor names one, the first layout is the one in effect.
extern "C" int xkb_keymap_key_get_syms_by_level(xkb_keymap *keymap, xkb_keycode_t key,
                                                xkb_layout_index_t layout, xkb_level_index_t level,
                                                const xkb_keysym_t **syms)
{
    static const SymsByLevelCall call =
        reinterpret_cast<SymsByLevelCall>(LibraryCall("xkb_keymap_key_get_syms_by_level"));
    if (layout == XKB_LAYOUT_INVALID)
        layout = 0;
    if (!call || !keymap) {
        *syms = nullptr;
        return 0;
    }
    return call(keymap, key, layout, level, syms);
}

// Modifier state that arrives before any keymap finds no state and no keymap.
extern "C" xkb_state_component xkb_state_update_mask(xkb_state *state, xkb_mod_mask_t depressed,
                                                     xkb_mod_mask_t latched, xkb_mod_mask_t locked,
                                                     xkb_layout_index_t depressedLayout,
                                                     xkb_layout_index_t latchedLayout,
                                                     xkb_layout_index_t lockedLayout)
{
    static const UpdateMaskCall call =
        reinterpret_cast<UpdateMaskCall>(LibraryCall("xkb_state_update_mask"));
    if (!call || !state)
        return xkb_state_component(0);
    return call(state, depressed, latched, locked, depressedLayout, latchedLayout, lockedLayout);
}

extern "C" void xkb_keymap_key_for_each(xkb_keymap *keymap, xkb_keymap_key_iter_t iter, void *data)
{
    static const KeyForEachCall call =
        reinterpret_cast<KeyForEachCall>(LibraryCall("xkb_keymap_key_for_each"));
    if (call && keymap)
        call(keymap, iter, data);
}
