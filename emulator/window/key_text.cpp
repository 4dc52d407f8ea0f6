#include "key_text.h"

#include <GL/freeglut.h>

namespace {

// The codes of a special key: plain (and Shift for the arrows and the editing keys), Shift,
// Ctrl, Alt; the PC keyboard's extended codes, so that only the plain and shifted arrows meet
// the codes the commands look for.
struct SpecialCodes {
    int glutKey;
    int plain, shift, ctrl, alt;
};

constexpr SpecialCodes kSpecialCodes[] = {
    {GLUT_KEY_UP, 72, 72, 141, 152},        {GLUT_KEY_DOWN, 80, 80, 145, 160},
    {GLUT_KEY_LEFT, 75, 75, 115, 155},      {GLUT_KEY_RIGHT, 77, 77, 116, 157},
    {GLUT_KEY_HOME, 71, 71, 119, 151},      {GLUT_KEY_END, 79, 79, 117, 159},
    {GLUT_KEY_PAGE_UP, 73, 73, 132, 153},   {GLUT_KEY_PAGE_DOWN, 81, 81, 118, 161},
    {GLUT_KEY_INSERT, 82, 82, 146, 162},    {GLUT_KEY_DELETE, 83, 83, 147, 163},
    {GLUT_KEY_BEGIN, 76, 76, 143, 151},     {GLUT_KEY_F1, 59, 84, 94, 104},
    {GLUT_KEY_F2, 60, 85, 95, 105},         {GLUT_KEY_F3, 61, 86, 96, 106},
    {GLUT_KEY_F4, 62, 87, 97, 107},         {GLUT_KEY_F5, 63, 88, 98, 108},
    {GLUT_KEY_F6, 64, 89, 99, 109},         {GLUT_KEY_F7, 65, 90, 100, 110},
    {GLUT_KEY_F8, 66, 91, 101, 111},        {GLUT_KEY_F9, 67, 92, 102, 112},
    {GLUT_KEY_F10, 68, 93, 103, 113},       {GLUT_KEY_F11, 133, 135, 137, 139},
    {GLUT_KEY_F12, 134, 136, 138, 140},
};

}  // namespace

std::string ordinaryKeyText(unsigned char character) { return std::string(1, static_cast<char>(character)); }

std::string specialKeyText(int glutKey, int modifiers) {
    for (const SpecialCodes& codes : kSpecialCodes) {
        if (codes.glutKey != glutKey) continue;
        int code = codes.plain;
        if (modifiers & kModifierAlt) code = codes.alt;
        else if (modifiers & kModifierCtrl) code = codes.ctrl;
        else if (modifiers & kModifierShift) code = codes.shift;
        return std::string(1, '\0') + static_cast<char>(code);
    }
    return {};
}
