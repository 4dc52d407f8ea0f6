/*
 * Tests three window pieces without opening a window: the text GLUT keys turn into, the frame
 * slots the window shows from, and the drawn window icon. The key tests check that arrows, plain
 * or with shift, give a zero byte followed by a code, and that no other special key with any
 * modifiers gives an arrow's text. The frame test stores frames while one is shown and checks that
 * the shown one stays unchanged. The icon test checks the property's layout and that both panel
 * greens appear opaque.
 */
#include "key_text.h"
#include "panel.h"
#include "window_icon.h"
#include "window_state.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <set>

namespace {

// Builds the two-byte text of a special key: a zero byte, then the code, so extended(72) is the
// bytes 0 and 72. Starting from std::string(1, '\0') keeps the zero byte, where a C string literal
// would end at it.
std::string extended(int code) { return std::string(1, '\0') + static_cast<char>(code); }

TEST(KeyText, ArrowsAreCodeZeroAndTheirCodeAlsoWithShift) {
    const struct {
        int key;
        int code;
    } arrows[] = {{GLUT_KEY_UP, 72}, {GLUT_KEY_DOWN, 80}, {GLUT_KEY_LEFT, 75}, {GLUT_KEY_RIGHT, 77}};
    for (const auto& arrow : arrows) {
        EXPECT_EQ(specialKeyText(arrow.key, 0), extended(arrow.code));
        EXPECT_EQ(specialKeyText(arrow.key, kModifierShift), extended(arrow.code));
    }
    EXPECT_EQ(ordinaryKeyText(27), "\x1b");
    EXPECT_EQ(ordinaryKeyText('m'), "m");
    EXPECT_EQ(ordinaryKeyText(' '), " ");
}

TEST(KeyText, NoOtherSpecialKeyLooksLikeAnArrow) {
    const std::set<std::string> arrowTexts = {extended(72), extended(80), extended(75), extended(77)};
    const std::set<int> arrows = {GLUT_KEY_UP, GLUT_KEY_DOWN, GLUT_KEY_LEFT, GLUT_KEY_RIGHT};
    // Every key code below 0x80, each with every modifier value from 0 to 7.
    for (int key = 0; key < 0x80; ++key) {
        for (int modifiers = 0; modifiers < 8; ++modifiers) {
            const std::string text = specialKeyText(key, modifiers);
            // Arrows with no modifier other than shift are what the first test expects to give
            // arrow text, so only those combinations are skipped.
            const bool plainArrow = arrows.count(key) && (modifiers & ~kModifierShift) == 0;
            if (plainArrow) continue;
            EXPECT_FALSE(arrowTexts.count(text)) << "key " << key << " modifiers " << modifiers;
            // Any special key that gives text must start with the zero byte, so it cannot be
            // mistaken for an ordinary key.
            if (!text.empty()) {
                EXPECT_EQ(text[0], '\0') << key;
            }
        }
    }
    // Modifier keys alone are no key press.
    for (int key : {GLUT_KEY_SHIFT_L, GLUT_KEY_SHIFT_R, GLUT_KEY_CTRL_L, GLUT_KEY_CTRL_R, GLUT_KEY_ALT_L,
                    GLUT_KEY_ALT_R, GLUT_KEY_SUPER_L, GLUT_KEY_SUPER_R, GLUT_KEY_NUM_LOCK})
        EXPECT_EQ(specialKeyText(key, 0), "") << key;
    EXPECT_EQ(specialKeyText(GLUT_KEY_F1, 0), extended(59));
    EXPECT_EQ(specialKeyText(GLUT_KEY_HOME, 0), extended(71));
}

TEST(FrameSlots, TheShownFrameStaysUntouchedWhileNewerOnesAreStored) {
    Screen screen;
    FrameSlots frames;
    // Nothing has been stored yet, so there is nothing to show.
    EXPECT_EQ(showNewestFrame(frames), nullptr);

    setColours(screen, kPanelGreen, rgb(1, 1, 1));
    resizeScreen(screen, 4, 2);
    storeFrame(frames, screen);
    const Frame* shown = showNewestFrame(frames);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, 4);
    EXPECT_EQ(shown->height, 2);
    // The first pixel reads as the rgb(1, 1, 1) colour with 0xFF in the top byte.
    EXPECT_EQ(shown->pixels[0], 0xFF010101u);
    const uint64_t first = shown->number;

    // Two more frames while the first is shown: both go to the other slots.
    for (int colour : {2, 3}) {
        // Each store must go to one of the two slots that are not being shown, so the checks below
        // find the first frame's size and pixel unchanged.
        setColours(screen, kPanelGreen, rgb(colour, colour, colour));
        resizeScreen(screen, 3, 3);
        storeFrame(frames, screen);
        EXPECT_EQ(shown->number, first);
        EXPECT_EQ(shown->pixels[0], 0xFF010101u);
        EXPECT_EQ(shown->width, 4);
    }
    // The newest frame is the colour-3 one at 3 x 3, hence 9 pixels.
    const Frame* newest = showNewestFrame(frames);
    EXPECT_GT(newest->number, first);
    EXPECT_EQ(newest->pixels[0], 0xFF030303u);
    EXPECT_EQ(newest->pixels.size(), 9u);
}

TEST(WindowIcon, PropertyHoldsA32And16PixelImageOfOurColours) {
    const std::vector<unsigned long> property = windowIconProperty();
    // That is 2 + 1024 + 2 + 256 = 1284 values.
    ASSERT_EQ(property.size(), 2u + 32 * 32 + 2u + 16 * 16);
    EXPECT_EQ(property[0], 32u);
    EXPECT_EQ(property[1], 32u);
    EXPECT_EQ(property[2 + 32 * 32], 16u);
    EXPECT_EQ(property[3 + 32 * 32], 16u);
    for (int size : {32, 16}) {
        const std::vector<uint32_t> image = iconImage(size);
        // The top-left pixel lies outside the rounded corner, so its alpha is low.
        EXPECT_LT(image.front() >> 24, 0x40u) << "rounded corner, (nearly) transparent";
        std::set<uint32_t> opaque;
        // Only fully opaque pixels count, with their colour taken from the low 24 bits.
        for (uint32_t pixel : image)
            if (pixel >> 24 == 0xFF) opaque.insert(pixel & 0xFFFFFF);
        EXPECT_TRUE(opaque.count(kPanelGreen)) << size;
        EXPECT_TRUE(opaque.count(kPanelDarkGreen)) << size;
    }
}

}  // namespace
