// The emulator's whole per-run state and its operations.
//
// One `Emulator` holds everything a run touches: the machine (`cpu`, `ram`, `controlRoms`,
// the decoded `signals`, the ALU outputs and latched flags, `clockLevel`), the modes
// (`panel`, `clockRate`, `savedClockRate`, `editAddress`), the file side (`programFile`,
// `titlePrefix`, `programLength`) and the run loop's own counters. A test makes a fresh one.
//
// The machine advances only through clockTick (one clock half-period), which calls clockEdge.
// `host` is the window seam; it may be null for pure engine use (clockTick, the loaders,
// resetMachine and aluCompute never touch it).
//
// Control signals by control-word bit:
//   HLT 23  CE 22  CO 21  J 20  MI 19  II 18  RO 17  RI 16  AI 15  AO 14  BI 13  BO 12
//   DI 11   DO 10  OI 9   OO 8  EO 7   E0 6   E1 5   E2 4   EC 3   PO 2   (bits 1, 0 unused)
// Control ROM address: IR * 128 + step * 8 + CF * 4 + ZF * 2 + OF.
#pragma once

#include "pacing.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct EmulatorHost;

inline constexpr int kRamSize = 256;
inline constexpr int kControlRomSize = 32768;
inline constexpr int kControlRomCount = 3;
inline constexpr int kLastMicroStep = 5;
inline constexpr uint32_t kTopClockRate = 1048576;
inline constexpr uint32_t kBottomClockRate = 2;
inline constexpr uint32_t kManualClockRate = 100;

struct CpuState {
    uint8_t PC = 0;
    uint8_t IR = 0;
    uint8_t step = 0;
    uint8_t MAR = 0;
    uint8_t A = 0;
    uint8_t B = 0;
    uint8_t D = 0;
    uint8_t O = 0;
    uint8_t P = 0;
    uint8_t ALU = 0;
    uint8_t BUS = 0;
};

// The mnemonics of the active signals, each followed by one blank: at most 62 characters.
// Held in place rather than in a std::string, because every decoding rewrites it and a heap
// string's copy costs a fifth of a clock tick. Reads like a string_view.
struct SignalText {
    // Room beyond 62 so that decoding can copy whole fixed-size pieces.
    std::array<char, 72> chars{};
    uint8_t length = 0;

    std::string_view view() const { return {chars.data(), length}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    size_t size() const { return length; }
    bool empty() const { return length == 0; }
    SignalText& operator=(std::string_view text) {
        length = static_cast<uint8_t>(std::min(text.size(), chars.size()));
        std::copy_n(text.data(), length, chars.data());
        return *this;
    }
    friend bool operator==(const SignalText& a, std::string_view b) { return a.view() == b; }
    friend std::string operator+(const std::string& a, const SignalText& b) { return a + b.str(); }
    friend std::ostream& operator<<(std::ostream& out, const SignalText& text) { return out << text.view(); }
};

// Each flag is its bit of the control word as the last decoding that reached it found it.
struct ControlSignals {
    bool HLT = false, CE = false, CO = false, J = false, MI = false, II = false, RO = false,
         RI = false, AI = false, AO = false, BI = false, BO = false, DI = false, DO = false,
         OI = false, OO = false, EO = false, E0 = false, E1 = false, E2 = false, EC = false,
         PO = false;
    SignalText signalText;
};

struct PanelState {
    bool stepRequest = false;   // one clock tick is requested
    bool resetRequest = false;  // a reset is pending
    bool programMode = false;   // RAM is edited; no tick runs
    bool autoClock = false;     // the clock runs by itself; off means manual
};

struct Emulator {
    // The machine.
    CpuState cpu;
    std::array<uint8_t, kRamSize> ram{};
    std::array<std::array<uint8_t, kControlRomSize>, kControlRomCount> controlRoms{};
    uint32_t controlWord = 0;
    ControlSignals signals;
    uint8_t aluCarry = 0, aluZero = 0, aluOverflow = 0;
    uint8_t CF = 0, ZF = 0, OF = 0;
    bool clockLevel = false;  // true = high

    // Modes and clock.
    PanelState panel;
    uint32_t clockRate = 0;  // run-loop passes per second; 0 ends the run loop
    int32_t savedClockRate = 0;
    int editAddress = 0;  // 0 to 255

    // Files. Relative names are resolved in programFolder (empty: the current directory).
    std::filesystem::path programFolder;
    std::string programFile;
    std::string titlePrefix;
    int programLength = 0;  // bytes loaded from the program image, 0 to 256
    bool programUnreadable = false;  // the image exists but could not be read: never save over it

    // Run loop.
    uint32_t redrawCounter = 0;
    PaceState pace;
    bool windowClosed = false;  // the run ended by a close request: nothing is saved

    EmulatorHost* host = nullptr;
};

// Micro-step engine and ALU.
void clockEdge(Emulator& emu);
uint8_t aluCompute(Emulator& emu);
uint32_t controlRomAddress(const Emulator& emu);

// Program image and control ROM files. args are the command-line arguments after the
// program's own name; they are joined by single blanks and trimmed into programFile.
void loadProgramImage(Emulator& emu, const std::vector<std::string>& args);
bool loadControlRoms(Emulator& emu);
// False after a failed write, which it reports on standard error with the file name.
bool saveProgramImage(Emulator& emu);

// Modes and title.
std::string titleText(const Emulator& emu);
void updateTitle(Emulator& emu);

// Keyboard commands: takes at most one key from the host and acts on it.
void handleKey(Emulator& emu);
void handleKeyText(Emulator& emu, const std::string& key);

// Program and run loop.
bool initMachine(Emulator& emu, const std::vector<std::string>& args);
void runLoop(Emulator& emu);
void clockTick(Emulator& emu);
void resetMachine(Emulator& emu);

// The folder that holds the running program (/proc/self/exe), empty when unknown.
std::filesystem::path programFolderOfExecutable();

// Icon, initMachine, runLoop and the save, on an emulator whose host and programFolder are set.
// Returns the exit status.
int runEmulator(Emulator& emu, const std::vector<std::string>& args);

// The program's entry: args are the command-line arguments after the program's own name.
// Returns the exit status (1 only when saving the program image failed).
int emulatorMain(const std::vector<std::string>& args, EmulatorHost& host);
