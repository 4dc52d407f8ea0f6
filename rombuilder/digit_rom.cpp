/*
 * Builds the 4096-byte digit ROM: four display modes of 1024 bytes, each holding four digit
 * positions of 256 values, where each byte is the segment-font pattern of the character shown. The
 * whole table is computed in memory first, then written byte by byte to the text and raw images
 * and, while a COM port is set, uploaded.
 */
#include "rombuilder.h"

#include "text_format.h"
#include "text_image.h"

#include <utility>

namespace {

// The four characters a mode shows for a value; digit 0, the rightmost, shows the last one.
using DisplayText = std::string (*)(int value);

// Pads on the left to four characters; the callers give at most four, e.g. value 200 in two's
// complement gives "-56", then " -56".
std::string rightAligned(std::string text) { return std::string(4 - text.size(), ' ') + text; }

struct DisplayMode {
    std::string_view consoleLine;
    uint16_t base;
    DisplayText text;
};

// A byte's address is base + digit * 256 + value: hex mode, value 0x3C, digit 1 reads " 3C "[2] =
// 'C' at 2048 + 256 + 60 = 2364. The four bases times 1024 bytes fill the ROM exactly.
const DisplayMode kDisplayModes[] = {
    {"   Decimal positive", 0, [](int v) { return rightAligned(std::to_string(v)); }},
    {"   Decimal 2-complement", 1024, [](int v) { return rightAligned(std::to_string(v >= 128 ? v - 256 : v)); }},
    {"   Hexadecimal", 2048, [](int v) { return std::string(" ").append(hex2(v)).append(" "); }},
    {"   Ascii", 3072, [](int v) { return std::string("  ") + static_cast<char>(v) + " "; }},
};

// Fills the whole ROM from the font before anything is written, each mode after its line.
void computeDigitRom(RomBuilder& rb) {
    for (const DisplayMode& mode : kDisplayModes) {
        consoleLine(rb, mode.consoleLine);
        rb.digitAddress = mode.base;
        for (int digit = 0; digit < 4; ++digit) {
            for (int value = 0; value < 256; ++value) {
                // The cast keeps characters above 127 in Ascii mode at font entries 128 to 255
                // rather than making them negative.
                const auto code = static_cast<unsigned char>(mode.text(value)[3 - digit]);
                rb.digitRom[rb.digitAddress + digit * 256 + value] = rb.segmentFont[code];
            }
        }
    }
}

}  // namespace

int generateDigitRom(RomBuilder& rb, const std::string& outputName) {
    const std::string baseName = baseNameOf(outputName);
    consoleLine(rb, "Generating Digit Rom");
    consoleLine(rb, "   to " + baseName);
    const std::pair<ToolFile*, const char*> outputs[] = {{&rb.digitText, ".rom"}, {&rb.digitRaw, ".bin"}};
    for (auto [file, extension] : outputs) {
        if (!createToolFile(rb.frame, *file, baseName + extension)) {
            consoleLine(rb, "ERROR: Cannot create " + file->path);
            return kToolFailure;
        }
    }
    writeToolFile(rb.frame, rb.digitText, textImageHeader(kDigitRomTextImage));

    const bool upload = !rb.frame.comPort.empty();
    if (upload) openProgrammerLink(rb.frame, rb.link, 6, 'D');

    consoleLine(rb, "Block: ");
    // The font must be filled before computeDigitRom, which reads segmentFont for every byte.
    initSegmentFont(rb);
    computeDigitRom(rb);

    rb.valuesOnLine = 0;
    for (rb.digitAddress = 0; rb.digitAddress < kDigitRomSize; ++rb.digitAddress) {
        if (upload) paceUpload(rb.link);
        const uint8_t value = rb.digitRom[rb.digitAddress];
        writeToolFile(rb.frame, rb.digitText, textImageEntry(kDigitRomTextImage, rb.valuesOnLine, value));
        rb.valuesOnLine = (rb.valuesOnLine + 1) % static_cast<int>(kDigitRomTextImage.perLine);
        rb.link.ioByte = value;
        writeToolByte(rb.frame, rb.digitRaw, value);
        // Each address goes out as one unit carrying its byte three times.
        if (upload) sendUploadUnit(rb.frame, rb.link, value, value, value);
    }

    closeToolFile(rb.frame, rb.digitText);
    closeToolFile(rb.frame, rb.digitRaw);
    closeProgrammerLink(rb.link);
    // Write failures are checked only after both files are closed, so both are closed even on a
    // failing return.
    for (const ToolFile* file : {&rb.digitText, &rb.digitRaw}) {
        if (file->failed) {
            consoleLine(rb, "ERROR: Cannot write " + file->path);
            return kToolFailure;
        }
    }
    consoleLine(rb, "done");
    return kToolSuccess;
}
