#include "emulator.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

struct SignalBit {
    uint32_t mask;
    const char* text;
    size_t length;
};

constexpr uint32_t kHltMask = 0x800000;

// Every signal but HLT, in the order signalText lists them: PO before the ALU's select bits,
// EO last since it drives the bus with the ALU's fresh result.
constexpr SignalBit kSignals[] = {
    {0x400000, "CE ", 3}, {0x200000, "CO ", 3}, {0x100000, "J ", 2}, {0x80000, "MI ", 3},
    {0x40000, "II ", 3},  {0x20000, "RO ", 3},  {0x10000, "RI ", 3}, {0x8000, "AI ", 3},
    {0x4000, "AO ", 3},   {0x2000, "BI ", 3},   {0x1000, "BO ", 3},  {0x800, "DI ", 3},
    {0x400, "DO ", 3},    {0x200, "OI ", 3},    {0x100, "OO ", 3},   {0x4, "PO ", 3},
    {0x40, "E0 ", 3},     {0x20, "E1 ", 3},     {0x10, "E2 ", 3},    {0x8, "EC ", 3},
    {0x80, "EO ", 3},
};

// signalText in three pieces looked up by control-word bits 22 to 16, 15 to 8 and 7 to 2, each
// built from kSignals so that the pieces keep its order. A tick is too short for a walk that
// appends 21 texts one by one.
struct TextPiece {
    char text[24];
    uint8_t length;
};
constexpr int kPieceLowBits[] = {16, 8, 2};
constexpr int kPieceBits[] = {7, 8, 6};

template <int kPiece>
constexpr std::array<TextPiece, (1 << kPieceBits[kPiece])> makeTextPieces() {
    std::array<TextPiece, (1 << kPieceBits[kPiece])> pieces{};
    for (uint32_t index = 0; index < pieces.size(); ++index) {
        const uint32_t bits = index << kPieceLowBits[kPiece];
        TextPiece& piece = pieces[index];
        for (const SignalBit& signal : kSignals) {
            if ((bits & signal.mask) == 0) continue;
            for (size_t i = 0; i < signal.length; ++i) piece.text[piece.length++] = signal.text[i];
        }
    }
    return pieces;
}

constexpr auto kHighPieces = makeTextPieces<0>();
constexpr auto kMiddlePieces = makeTextPieces<1>();
constexpr auto kLowPieces = makeTextPieces<2>();

template <typename Pieces>
constexpr size_t longest(const Pieces& pieces) {
    size_t most = 0;
    for (const TextPiece& piece : pieces) most = std::max<size_t>(most, piece.length);
    return most;
}
static_assert(longest(kHighPieces) + longest(kMiddlePieces) + sizeof(TextPiece::text) <= sizeof(SignalText::chars),
              "the last whole piece must fit");
static_assert(longest(kHighPieces) + longest(kMiddlePieces) + longest(kLowPieces) == 62);

// Every signal but HLT takes its bit; spelled out, as a walk over a table through member
// pointers costs a fifth of a tick.
void decodeSignals(ControlSignals& s, uint32_t word) {
    s.CE = word & 0x400000;
    s.CO = word & 0x200000;
    s.J = word & 0x100000;
    s.MI = word & 0x80000;
    s.II = word & 0x40000;
    s.RO = word & 0x20000;
    s.RI = word & 0x10000;
    s.AI = word & 0x8000;
    s.AO = word & 0x4000;
    s.BI = word & 0x2000;
    s.BO = word & 0x1000;
    s.DI = word & 0x800;
    s.DO = word & 0x400;
    s.OI = word & 0x200;
    s.OO = word & 0x100;
    s.EO = word & 0x80;
    s.E0 = word & 0x40;
    s.E1 = word & 0x20;
    s.E2 = word & 0x10;
    s.EC = word & 0x8;
    s.PO = word & 0x4;
}

bool aluSelected(const ControlSignals& s) { return s.E0 || s.E1 || s.E2 || s.EC; }

void lowPhase(Emulator& emu) {
    CpuState& cpu = emu.cpu;
    ControlSignals& s = emu.signals;

    // HLT and EO here are still the previous decoding's.
    if (!s.HLT) cpu.step = cpu.step < kLastMicroStep ? cpu.step + 1 : 0;
    if (s.EO) {
        emu.CF = emu.aluCarry;
        emu.ZF = emu.aluZero;
        emu.OF = emu.aluOverflow;
    }

    const uint32_t address = controlRomAddress(emu);
    const uint32_t word = emu.controlRoms[0][address] * 65536u + emu.controlRoms[1][address] * 256u +
                          emu.controlRoms[2][address];
    emu.controlWord = word;
    s.HLT = (word & kHltMask) != 0;
    if (s.HLT) {
        s.signalText = "HLT ";
        return;
    }

    decodeSignals(s, word);
    // Whole pieces are copied; only the length counts.
    char* text = s.signalText.chars.data();
    size_t length = 0;
    for (const TextPiece* piece : {&kHighPieces[(word >> 16) & 0x7F], &kMiddlePieces[(word >> 8) & 0xFF],
                                   &kLowPieces[(word >> 2) & 0x3F]}) {
        std::memcpy(text + length, piece->text, sizeof piece->text);
        length += piece->length;
    }
    s.signalText.length = static_cast<uint8_t>(length);

    // Every driver writes the bus in turn, so the last active one in this order wins.
    uint8_t bus = 0;
    if (s.CO) bus = cpu.PC;
    if (s.RO) bus = emu.ram[cpu.MAR];
    if (s.AO) bus = cpu.A;
    if (s.BO) bus = cpu.B;
    if (s.DO) bus = cpu.D;
    if (s.OO) bus = cpu.O;
    if (s.PO) bus = cpu.P;
    if (aluSelected(s)) cpu.ALU = aluCompute(emu);
    if (s.EO) bus = cpu.ALU;
    cpu.BUS = bus;
}

void highPhase(Emulator& emu) {
    CpuState& cpu = emu.cpu;
    const ControlSignals& s = emu.signals;
    if (s.CE) ++cpu.PC;
    if (s.J) cpu.PC = cpu.BUS;
    if (s.II) cpu.IR = cpu.BUS;
    if (s.MI) cpu.MAR = cpu.BUS;
    if (s.RI) emu.ram[cpu.MAR] = cpu.BUS;  // MAR as just loaded
    if (s.AI) cpu.A = cpu.BUS;
    if (s.BI) cpu.B = cpu.BUS;
    if (s.DI) cpu.D = cpu.BUS;
    if (s.OI) cpu.O = cpu.BUS;
    // Without EO the result is not on the bus this step, so it follows the new A and B.
    if (!s.EO && aluSelected(s)) cpu.ALU = aluCompute(emu);
}

}  // namespace

uint32_t controlRomAddress(const Emulator& emu) {
    return emu.cpu.IR * 128u + emu.cpu.step * 8u + emu.CF * 4u + emu.ZF * 2u + emu.OF;
}

void clockEdge(Emulator& emu) {
    if (emu.clockLevel)
        highPhase(emu);
    else
        lowPhase(emu);
}
