#include "emulator.h"

namespace {

enum AluSelect : int {  // E2 E1 E0
    kAluNone = 0,
    kAluReverseSubtract = 1,
    kAluSubtract = 2,
    kAluAdd = 3,
    kAluXor = 4,
    kAluOr = 5,
    kAluAnd = 6,
    kAluNoneToo = 7,
};

}  // namespace

uint8_t aluCompute(Emulator& emu) {
    const int a = emu.cpu.A;
    const int b = emu.cpu.B;
    const bool ec = emu.signals.EC;
    const int select = (emu.signals.E2 ? 4 : 0) | (emu.signals.E1 ? 2 : 0) | (emu.signals.E0 ? 1 : 0);

    // Kept signed and unreduced: the carry and overflow rules compare this, not the 8-bit result.
    int raw = 0;
    switch (select) {
    case kAluAdd:
        raw = a + b + (ec ? 1 : 0);
        emu.aluCarry = raw > 255;
        emu.aluOverflow = raw > 127 && a < 128;
        break;
    case kAluSubtract:  // EC is the inverted borrow in
        raw = a - b - (ec ? 0 : 1);
        emu.aluCarry = raw >= 0;
        emu.aluOverflow = raw <= 127 && a >= 128;
        break;
    case kAluReverseSubtract:
        raw = b - a - (ec ? 0 : 1);
        emu.aluCarry = raw >= 0;
        emu.aluOverflow = 0;
        break;
    case kAluAnd:
    case kAluOr:
    case kAluXor:
        raw = select == kAluAnd ? (a & b) : select == kAluOr ? (a | b) : (a ^ b);
        emu.aluCarry = raw == 255 && ec;
        emu.aluOverflow = emu.aluCarry;
        break;
    default:  // kAluNone, kAluNoneToo: carry and overflow stay as they were
        break;
    }
    const uint8_t result = static_cast<uint8_t>((raw + 256) % 256);
    emu.aluZero = result == 0;
    return result;
}
