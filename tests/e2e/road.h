// The road a user takes: the real trelvan builds the control ROMs from the bundled microcode,
// the real quarnel assembles a program, and the emulator's engine runs both, tick by tick.
#pragma once

#include "emulator.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace road {

// examples/ of the source tree.
std::filesystem::path examplesFolder();

// Copies examples/Control.vk into folder and runs "trelvan /control Control.vk" there; returns
// trelvan's standard output. Fails the current test when it did not write the three images.
std::string buildControlRoms(const std::filesystem::path& folder);

// A folder, made once per test program, that holds the control ROMs built by buildControlRoms.
const std::filesystem::path& sharedRomFolder();

// Writes source as name + ".asm" into folder and runs quarnel on it; returns quarnel's output.
// Fails the current test when no program image came out.
std::string assemble(const std::filesystem::path& folder, const std::string& name, const std::string& source);

struct MachineRun {
    std::unique_ptr<Emulator> emu;
    std::vector<uint8_t> outputs;  // O after every micro-step that loaded it
    std::set<uint8_t> executed;    // opcodes whose own micro-steps ran
    std::vector<uint8_t> fetchedFrom;  // the address of every opcode fetched (MAR at II)
    std::set<uint8_t> entries;         // where the program's listing starts an entry
    bool halted = false;
    long ticks = 0;
};

// The addresses at which a quarnel listing shows the first byte of an entry.
std::set<uint8_t> listedEntries(const std::filesystem::path& listing);

// Loads the control ROMs and imageName from folder into a fresh emulator, sets the input
// register, resets and ticks until the machine halts or tickLimit ticks have run. The entries
// come from the listing next to the image.
MachineRun runMachine(const std::filesystem::path& folder, const std::string& imageName, uint8_t input = 0,
                      long tickLimit = 200000);

// Resets the machine of run, as R does, and ticks until it halts or tickLimit ticks have run,
// adding to its outputs and executed opcodes.
void runFromReset(MachineRun& run, long tickLimit = 200000);

}  // namespace road
