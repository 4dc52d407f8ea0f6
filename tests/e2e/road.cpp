/*
 * Drives the real tools and the emulator's engine for the end-to-end tests. buildControlRoms
 * copies the bundled microcode into a folder and runs trelvan there, and sharedRomFolder does that
 * once per test process. assemble writes a source file beside those ROMs and runs quarnel, which
 * leaves the image and its listing in the same folder. runMachine then loads both into a fresh
 * Emulator, reads the entry addresses from the listing and hands over to runFromReset.
 * runFromReset ticks the clock and records outputs, fetch addresses and executed opcodes into the
 * shared MachineRun.
 */
#include "road.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

namespace road {

std::filesystem::path examplesFolder() { return VELKOR_EXAMPLES_DIR; }

std::string buildControlRoms(const std::filesystem::path& folder) {
    std::filesystem::copy_file(examplesFolder() / "Control.vk", folder / "Control.vk",
                               std::filesystem::copy_options::overwrite_existing);
    const auto run = testsupport::runProgram(testsupport::toolPath("trelvan"), {"/control", "Control.vk"}, folder);
    EXPECT_EQ(run.status, 0) << run.out;
    for (int rom = 0; rom < 3; ++rom) {
        const auto image = folder / ("Control" + std::to_string(rom) + ".bin");
        // A missing image counts as size 0, because file_size would throw on it; the check then
        // fails with the path instead of aborting the test.
        EXPECT_EQ(std::filesystem::exists(image) ? std::filesystem::file_size(image) : 0u, 32768u) << image;
    }
    return run.out;
}

const std::filesystem::path& sharedRomFolder() {
    static testsupport::TempDir folder;
    // The comma expression makes the build a side effect of initialising a static, so it runs only
    // on the first call; later calls reuse the folder, which lives until the process exits.
    static const bool built = (buildControlRoms(folder.path), true);
    (void)built;
    return folder.path;
}

std::string assemble(const std::filesystem::path& folder, const std::string& name, const std::string& source) {
    testsupport::writeFile(folder / (name + ".asm"), source);
    const auto run = testsupport::runProgram(testsupport::toolPath("quarnel"), {name}, folder);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(std::filesystem::exists(folder / (name + ".bin"))) << run.out;
    return run.out;
}

std::set<uint8_t> listedEntries(const std::filesystem::path& listing) {
    // A listing line starts "HH: " and then the entry's bytes; a cell's line has no bytes.
    std::set<uint8_t> entries;
    std::istringstream lines(testsupport::readFile(listing));
    std::string line;
    while (std::getline(lines, line)) {
        // For "1A: 3E 05" the colon sits at index 2 and '3' at index 4 is a hex digit, so 0x1A is
        // recorded; the size check keeps index 4 in range.
        if (line.size() > 4 && line[2] == ':' && std::isxdigit(static_cast<unsigned char>(line[4]))) {
            entries.insert(static_cast<uint8_t>(std::stoi(line.substr(0, 2), nullptr, 16)));
        }
    }
    return entries;
}

MachineRun runMachine(const std::filesystem::path& folder, const std::string& imageName, uint8_t input,
                      long tickLimit) {
    MachineRun run;
    run.emu = std::make_unique<Emulator>();
    Emulator& emu = *run.emu;
    emu.programFolder = folder;
    loadProgramImage(emu, {imageName});
    EXPECT_GT(emu.programLength, 0) << imageName;
    EXPECT_TRUE(loadControlRoms(emu));
    // "counter.bin" becomes "counter.lst", the listing quarnel writes next to the image.
    run.entries = listedEntries(folder / std::filesystem::path(imageName).replace_extension(".lst"));
    emu.cpu.P = input;
    runFromReset(run, tickLimit);
    return run;
}

void runFromReset(MachineRun& run, long tickLimit) {
    Emulator& emu = *run.emu;
    resetMachine(emu);
    // halted is cleared for a second run, but ticks, outputs, fetchedFrom and executed keep adding
    // to what an earlier run left.
    run.halted = false;
    for (long ticks = 0; ticks < tickLimit; ++ticks) {
        clockTick(emu);
        ++run.ticks;
        // O and MAR are sampled on ticks that leave clockLevel set while OI or II is active; HLT
        // and the step counter are checked on the other level, so END's opcode is recorded before
        // the loop stops.
        if (emu.clockLevel) {
            if (emu.signals.OI) run.outputs.push_back(emu.cpu.O);
            if (emu.signals.II) run.fetchedFrom.push_back(emu.cpu.MAR);
        } else if (emu.signals.HLT) {
            run.executed.insert(emu.cpu.IR);
            run.halted = true;
            break;
        } else if (emu.cpu.step == 2) {
            // Steps 0 and 1 fetch; from step 2 on the block of the new opcode runs.
            run.executed.insert(emu.cpu.IR);
        }
    }
}

}  // namespace road
