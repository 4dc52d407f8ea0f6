// Key presses as the key queue carries them: an ordinary key as its character; a special key as
// two characters, code 0 and the key's code (the arrows 72 up, 80 down, 75 left, 77 right, also
// with Shift; with Ctrl or Alt, and for the other special keys, codes that no command uses).
#pragma once

#include <string>

inline constexpr int kModifierShift = 1;  // the GLUT_ACTIVE_* bits
inline constexpr int kModifierCtrl = 2;
inline constexpr int kModifierAlt = 4;

std::string ordinaryKeyText(unsigned char character);
// The text of a GLUT special key with the modifiers held; empty for keys that are no press of
// their own (Shift, Ctrl, Alt, Super, Num Lock alone).
std::string specialKeyText(int glutKey, int modifiers);
