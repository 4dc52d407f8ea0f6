// trelvan, the ROM builder: turns a microcode source into the three control ROM images and
// builds the digit ROM, each as a raw image and a "v2.0 raw" text image, optionally uploading
// it to the serial programmer.
//
// Map of the pieces (one file each):
//   romBuilderMain         rom_builder_main.cpp       command line, dispatch, usage text
//   readMicrocodeLine      microcode_reader.cpp       records, columns, valid-line test, bus check
//   generateMicrocodeRoms  control_rom_generation.cpp names, files, the address walk, listing
//   emitControlWords       control_word_emitter.cpp   the six images and the upload units
//   generateDigitRom       digit_rom.cpp              the four display modes and their output
//   initSegmentFont        segment_font.cpp           the 7-segment character font
#pragma once

#include "serial_link.h"
#include "tool_files.h"
#include "tool_frame.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// The microcode line last read. Fields are signed 16-bit: a column value keeps its low 16 bits.
struct MicrocodeLine {
    int16_t lineOpcode = -1;
    int16_t lineStep = 0;
    std::string lineFlag1;  // "0", "1" or "*"
    std::string lineFlag2;
    std::string lineFlag3;
    int16_t lineByte0 = 0;
    int16_t lineByte1 = 0;
    int16_t lineByte2 = 0;
};

// Control ROM address: opcode * 128 + micro-step * 8 + flags (CF bit 2, ZF bit 1, OF bit 0).
inline constexpr int kOpcodeCount = 256;
inline constexpr int kStepsPerOpcode = 16;
inline constexpr int kFlagValues = 8;
inline constexpr int kWordsPerOpcode = kStepsPerOpcode * kFlagValues;
inline constexpr int kControlRomSize = kOpcodeCount * kWordsPerOpcode;
inline constexpr int kDigitRomSize = 4096;

// The whole program-wide state of one run; a test makes a fresh one.
struct RomBuilder {
    ToolFrame frame;
    std::string mode;                 // "/control", "/digit" or empty
    char tabChar = '\t';              // column separator of the microcode source
    std::ostream* console = nullptr;  // standard output unless a test or benchmark points it elsewhere

    // Microcode reading.
    ToolInput source;
    bool sourceEnded = false;  // end of file or a Ctrl-Z byte seen: nothing more is read
    MicrocodeLine line;

    // Control ROM generation.
    int curOpcode = 0;
    int curStep = 0;
    std::string defaultWord;
    std::string fillBlock;  // opcode 00's 128 words as written
    int valuesOnLine = 0;
    long wordsWritten = 0;
    std::array<ToolFile, 3> romText;  // baseName + k + ".rom"
    std::array<ToolFile, 3> romRaw;   // baseName + k + ".bin"

    // Digit ROM.
    std::array<uint8_t, 256> segmentFont{};
    std::array<uint8_t, kDigitRomSize> digitRom{};
    uint16_t digitAddress = 0;
    ToolFile digitText;
    ToolFile digitRaw;

    ProgrammerLink link;
};

// Ends the process with the run's exit status.
[[noreturn]] void romBuilderMain(const std::vector<std::string>& args);

// Console output of the run: pieces of a line, and whole lines.
void consoleText(RomBuilder& rb, std::string_view text);
void consoleLine(RomBuilder& rb, std::string_view text);

enum class LineRead {
    kLine,              // a microcode line is in rb.line
    kSourceEnd,         // the source ended before another microcode line
    kDuplicateOutputs,  // two or more bus drivers; both error lines are printed
    kOpcodeTooLarge,    // opcode column above FF; the error line is printed
    kByteTooLarge,      // a control word byte above FF; the error line is printed
};

// Reads records from rb.source until one is a microcode line.
LineRead readMicrocodeLine(RomBuilder& rb);

// The hexadecimal value of the digits at the start of text, in its low 16 bits.
uint16_t hexPrefixValue(std::string_view text);

// Returns the exit status of the run. Ends the process itself only through the serial link.
int generateMicrocodeRoms(RomBuilder& rb, const std::string& sourceName);

// The address walk over an opened source and created images: the listing with its heading,
// every word, and the error lines. Returns true after the last word of opcode FF.
bool walkControlRoms(RomBuilder& rb);

void emitControlWords(RomBuilder& rb, std::string_view words);

// Returns the exit status of the run.
int generateDigitRom(RomBuilder& rb, const std::string& outputName);
void initSegmentFont(RomBuilder& rb);
