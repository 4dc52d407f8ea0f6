#include "rombuilder.h"

#include "text_format.h"
#include "text_image.h"

#include <array>
#include <cstdio>
#include <utility>

namespace {

constexpr std::string_view kFlagsErrorTemplate = "FLAGS ERROR \\\\ \\\\ |\\ \\|";

// A "0" in a micro-step's first line makes that flag select among the group's lines; the line
// serving flag value f (CF*4 + ZF*2 + OF) is numbered from 1 in source order.
struct FlagExpansion {
    std::string_view pattern;
    int lines;
    std::array<int, kFlagValues> servingLine;
};
constexpr FlagExpansion kFlagExpansions[] = {
    {"***", 1, {1, 1, 1, 1, 1, 1, 1, 1}},
    {"**0", 2, {1, 2, 1, 2, 1, 2, 1, 2}},
    {"*0*", 2, {1, 1, 2, 2, 1, 1, 2, 2}},
    {"0**", 2, {1, 1, 1, 1, 2, 2, 2, 2}},
    {"*00", 4, {1, 2, 3, 4, 1, 2, 3, 4}},
    {"00*", 4, {1, 1, 2, 2, 3, 3, 4, 4}},
    {"0*0", 4, {1, 2, 1, 2, 3, 4, 3, 4}},
    {"000", 8, {1, 2, 3, 4, 5, 6, 7, 8}},
};

std::string upperHex(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    return text;
}

struct Walk {
    RomBuilder& rb;
    int entriesOnRow = 0;
    bool anyLine = false;
};

std::string currentWord(const MicrocodeLine& line) {
    return {static_cast<char>(line.lineByte0), static_cast<char>(line.lineByte1), static_cast<char>(line.lineByte2)};
}

// Returns false when the line read ended the run; its error lines are printed then.
bool readLine(Walk& walk) {
    MicrocodeLine& line = walk.rb.line;
    switch (readMicrocodeLine(walk.rb)) {
        case LineRead::kLine:
            if (!walk.anyLine) {
                walk.anyLine = true;
                // Absent opcodes copy opcode 00's block, which must therefore come first.
                if (line.lineOpcode != 0) {
                    consoleText(walk.rb, "\n");
                    consoleLine(walk.rb, "ERROR: First microcode line is not for opcode 00 (IC=" +
                                             hex2(line.lineOpcode) + " ST=" + std::to_string(line.lineStep) + ")");
                    return false;
                }
            }
            return true;
        case LineRead::kSourceEnd:
            // As if a micro-step-0 line of an opcode past FF followed: the current opcode ends
            // with default words and every later one is absent, so each image stays complete.
            if (walk.anyLine) {
                line.lineOpcode = kOpcodeCount;
                line.lineStep = 0;
            }
            return true;
        default:
            return false;
    }
}

bool emitFlagGroup(Walk& walk) {
    RomBuilder& rb = walk.rb;
    const std::string pattern = rb.line.lineFlag1 + rb.line.lineFlag2 + rb.line.lineFlag3;
    const FlagExpansion* expansion = nullptr;
    for (const FlagExpansion& candidate : kFlagExpansions) {
        if (candidate.pattern == pattern) expansion = &candidate;
    }
    if (expansion == nullptr) {
        consoleText(rb, "\n");
        consoleLine(rb, formatFields(kFlagsErrorTemplate, {upperHex(rb.curOpcode), upperHex(rb.curStep), pattern}));
        return false;
    }
    std::array<std::string, kFlagValues> lineWord;
    lineWord[0] = currentWord(rb.line);
    // With all three flags selecting, the upper four lines are read only after the words
    // of flag values 0 to 3 are out.
    const int readFirst = expansion->lines == 8 ? 4 : expansion->lines;
    for (int n = 1; n < readFirst; ++n) {
        if (!readLine(walk)) return false;
        lineWord[n] = currentWord(rb.line);
    }
    for (int flags = 0; flags < kFlagValues; ++flags) {
        if (flags == 4 && expansion->lines == 8) {
            for (int n = 4; n < 8; ++n) {
                if (!readLine(walk)) return false;
                lineWord[n] = currentWord(rb.line);
            }
        }
        emitControlWords(rb, lineWord[expansion->servingLine[flags] - 1]);
    }
    return true;
}

void listingEntry(Walk& walk, std::string_view entry) {
    if (++walk.entriesOnRow == 17) {
        consoleText(walk.rb, "\n   ");
        walk.entriesOnRow = 1;
    }
    consoleText(walk.rb, entry);
}

}  // namespace

bool walkControlRoms(RomBuilder& rb) {
    rb.defaultWord = std::string{0, 0, 4};
    rb.valuesOnLine = 0;
    rb.line.lineOpcode = -1;
    consoleLine(rb, "Instructions: ");
    consoleText(rb, "   ");
    Walk walk{rb};
    const MicrocodeLine& line = rb.line;
    for (rb.curOpcode = 0; rb.curOpcode < kOpcodeCount; ++rb.curOpcode) {
        if (line.lineOpcode < rb.curOpcode && !readLine(walk)) return false;
        if (rb.curOpcode < line.lineOpcode) {
            listingEntry(walk, "   ");
            emitControlWords(rb, rb.fillBlock);
            continue;
        }
        listingEntry(walk, hex2(rb.curOpcode) + " ");
        for (rb.curStep = 0; rb.curStep < kStepsPerOpcode; ++rb.curStep) {
            if (line.lineStep < rb.curStep && line.lineOpcode == rb.curOpcode && !readLine(walk)) return false;
            if (line.lineStep == 0 && rb.curStep > 0) {
                // The line read is the next opcode's first: this instruction has ended.
                for (int flags = 0; flags < kFlagValues; ++flags) emitControlWords(rb, rb.defaultWord);
            } else if (!emitFlagGroup(walk)) {
                return false;
            }
        }
    }
    return true;
}

int generateMicrocodeRoms(RomBuilder& rb, const std::string& sourceName) {
    const SourceNames names = deriveSourceNames(sourceName, ".vk");
    const std::array<std::string, 3> romName = {names.baseName + "0", names.baseName + "1", names.baseName + "2"};
    consoleLine(rb, "Generating MicroCode Roms");
    consoleLine(rb, " from " + names.sourceFile);
    consoleLine(rb, "   to " + romName[0]);
    consoleLine(rb, "      " + romName[1]);
    consoleLine(rb, "      " + romName[2]);

    // Checked before any image is created, so that images of an earlier run survive.
    if (!openToolInput(rb.frame, rb.source, names.sourceFile)) {
        consoleLine(rb, "ERROR: File " + names.sourceFile + " not found !");
        return kToolFailure;
    }
    const std::pair<std::array<ToolFile, 3>*, const char*> outputs[] = {{&rb.romText, ".rom"}, {&rb.romRaw, ".bin"}};
    for (auto [files, extension] : outputs) {
        for (int k = 0; k < 3; ++k) {
            if (!createToolFile(rb.frame, (*files)[k], romName[k] + extension)) {
                consoleLine(rb, "ERROR: Cannot create " + (*files)[k].path);
                return kToolFailure;
            }
        }
    }
    for (ToolFile& file : rb.romText) writeToolFile(rb.frame, file, textImageHeader(kControlRomTextImage));

    if (!rb.frame.comPort.empty()) {
        openProgrammerLink(rb.frame, rb.link, 6, 'C');
        // The units go out while the opcode listing's row is open.
        rb.link.beforeErrorLine = [&rb] { consoleText(rb, "\n"); };
    }

    if (!walkControlRoms(rb)) return kToolFailure;

    closeToolInput(rb.source);
    for (ToolFile& file : rb.romText) closeToolFile(rb.frame, file);
    for (ToolFile& file : rb.romRaw) closeToolFile(rb.frame, file);
    closeProgrammerLink(rb.link);
    consoleText(rb, "\n");
    for (const auto* files : {&rb.romText, &rb.romRaw}) {
        for (const ToolFile& file : *files) {
            if (file.failed) {
                consoleLine(rb, "ERROR: Cannot write " + file.path);
                return kToolFailure;
            }
        }
    }
    consoleLine(rb, "done");
    return kToolSuccess;
}
