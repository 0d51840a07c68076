// The toolkit's stand-ins for libxkbcommon calls: the arguments SDL 2.26
// passes them on Wayland before a keymap or a layout is known no longer
// crash, and every ordinary call gives the library's own answer.
#include <xkbcommon/xkbcommon.h>

#include <gtest/gtest.h>

namespace
{

// A keymap as virtual keyboards upload them: one layout, with no name.
const char kNamelessKeymap[] = R"keymap(xkb_keymap {
    xkb_keycodes "(unnamed)" { minimum = 8; maximum = 10; <K1> = 9; <K2> = 10; };
    xkb_types "(unnamed)" {
        type "ONE_LEVEL" { modifiers = none; level_name[Level1] = "Any"; };
    };
    xkb_compatibility "(unnamed)" { };
    xkb_symbols "(unnamed)" { key <K1> { [ Escape ] }; key <K2> { [ a ] }; };
};)keymap";

class XkbGuardTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        context = xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES);
        ASSERT_NE(context, nullptr);
        keymap = xkb_keymap_new_from_string(context, kNamelessKeymap, XKB_KEYMAP_FORMAT_TEXT_V1,
                                            XKB_KEYMAP_COMPILE_NO_FLAGS);
        ASSERT_NE(keymap, nullptr);
        ASSERT_EQ(xkb_keymap_num_layouts(keymap), 1u);
        ASSERT_EQ(xkb_keymap_layout_get_name(keymap, 0), nullptr);
    }
    void TearDown() override
    {
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
    }

    xkb_context *context = nullptr;
    xkb_keymap *keymap = nullptr;
};

TEST_F(XkbGuardTest, KeyLookUpBeforeAnyLayoutIsAnnouncedUsesTheFirstLayout)
{
    for (xkb_keycode_t key : {9u, 10u}) {
        const xkb_keysym_t *announced = nullptr;
        const xkb_keysym_t *unknown = nullptr;
        ASSERT_EQ(xkb_keymap_key_get_syms_by_level(keymap, key, 0, 0, &announced), 1);
        ASSERT_EQ(xkb_keymap_key_get_syms_by_level(keymap, key, XKB_LAYOUT_INVALID, 0, &unknown),
                  1);
        EXPECT_EQ(unknown[0], announced[0]);
    }
    const xkb_keysym_t *syms = nullptr;
    EXPECT_EQ(xkb_keymap_key_get_syms_by_level(keymap, 9, 0, 0, &syms), 1);
    EXPECT_EQ(syms[0], static_cast<xkb_keysym_t>(XKB_KEY_Escape));
    // A key the keymap does not have still has no symbols.
    EXPECT_EQ(xkb_keymap_key_get_syms_by_level(keymap, 60, XKB_LAYOUT_INVALID, 0, &syms), 0);
}

TEST_F(XkbGuardTest, ModifiersBeforeAnyKeymapAreIgnored)
{
    EXPECT_EQ(xkb_state_update_mask(nullptr, 1, 0, 0, 0, 0, 0), 0);
    int visited = 0;
    xkb_keymap_key_for_each(
        nullptr, [](xkb_keymap *, xkb_keycode_t, void *data) { ++*static_cast<int *>(data); },
        &visited);
    EXPECT_EQ(visited, 0);
}

TEST_F(XkbGuardTest, OrdinaryCallsReachTheLibrary)
{
    xkb_state *state = xkb_state_new(keymap);
    ASSERT_NE(state, nullptr);
    xkb_mod_index_t shift = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    ASSERT_NE(shift, XKB_MOD_INVALID);
    EXPECT_NE(xkb_state_update_mask(state, 1u << shift, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(xkb_state_mod_index_is_active(state, shift, XKB_STATE_MODS_DEPRESSED), 1);
    xkb_state_unref(state);

    int visited = 0;
    xkb_keymap_key_for_each(
        keymap, [](xkb_keymap *, xkb_keycode_t, void *data) { ++*static_cast<int *>(data); },
        &visited);
    EXPECT_EQ(visited, 2); // the keymap's two keys
}

} // namespace
