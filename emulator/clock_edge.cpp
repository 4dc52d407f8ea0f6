#include "emulator.h"

#include <cstring>

namespace {

struct SignalBit {
    bool ControlSignals::*flag;
    uint32_t mask;
    const char* text;
    size_t length;
};

constexpr uint32_t kHltMask = 0x800000;

// Every signal but HLT, in the order decoding takes them and signalText lists them: PO before
// the ALU's select bits, EO last since it drives the bus with the ALU's fresh result.
constexpr SignalBit kSignals[] = {
    {&ControlSignals::CE, 0x400000, "CE ", 3}, {&ControlSignals::CO, 0x200000, "CO ", 3},
    {&ControlSignals::J, 0x100000, "J ", 2},   {&ControlSignals::MI, 0x80000, "MI ", 3},
    {&ControlSignals::II, 0x40000, "II ", 3},  {&ControlSignals::RO, 0x20000, "RO ", 3},
    {&ControlSignals::RI, 0x10000, "RI ", 3},  {&ControlSignals::AI, 0x8000, "AI ", 3},
    {&ControlSignals::AO, 0x4000, "AO ", 3},   {&ControlSignals::BI, 0x2000, "BI ", 3},
    {&ControlSignals::BO, 0x1000, "BO ", 3},   {&ControlSignals::DI, 0x800, "DI ", 3},
    {&ControlSignals::DO, 0x400, "DO ", 3},    {&ControlSignals::OI, 0x200, "OI ", 3},
    {&ControlSignals::OO, 0x100, "OO ", 3},    {&ControlSignals::PO, 0x4, "PO ", 3},
    {&ControlSignals::E0, 0x40, "E0 ", 3},     {&ControlSignals::E1, 0x20, "E1 ", 3},
    {&ControlSignals::E2, 0x10, "E2 ", 3},     {&ControlSignals::EC, 0x8, "EC ", 3},
    {&ControlSignals::EO, 0x80, "EO ", 3},
};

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

    char text[64];
    size_t length = 0;
    for (const SignalBit& signal : kSignals) {
        const bool on = (word & signal.mask) != 0;
        s.*signal.flag = on;
        if (on) {
            std::memcpy(text + length, signal.text, signal.length);
            length += signal.length;
        }
    }
    s.signalText.assign(text, length);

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
