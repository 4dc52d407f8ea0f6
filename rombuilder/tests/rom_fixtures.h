// Helpers for the ROM builder's tests: microcode lines, expected control ROM images and
// byte-exact image comparison with a readable first difference.
#pragma once

#include "rombuilder.h"
#include "test_support.h"
#include "text_image.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace romtest {

using Word = std::array<uint8_t, 3>;
inline constexpr Word kDefault{0x00, 0x00, 0x04};

// One TAB-separated microcode line; word is six hex digits, one per nibble column.
inline std::string vkLine(const std::string& opcode, const std::string& step, const std::string& flags,
                          const std::string& word, const std::string& note = "note") {
    std::string line = opcode + "\t" + step;
    for (char f : flags) line += std::string("\t") + f;
    line += "\t" + note;
    for (char nibble : word) line += std::string("\t") + nibble;
    return line + "\n";
}

inline Word word(uint32_t value) {
    return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

inline int address(int opcode, int step, int flags) { return opcode * 128 + step * 8 + flags; }

// The control words the images should hold, address by address.
struct ExpectedRoms {
    std::vector<Word> words;
    explicit ExpectedRoms(size_t count = kControlRomSize, Word fill = kDefault) : words(count, fill) {}
    void step(int opcode, int step, Word w) {
        for (int f = 0; f < 8; ++f) words[address(opcode, step, f)] = w;
    }
    void copyOpcode(int from, int to) {
        for (int i = 0; i < 128; ++i) words[address(to, 0, 0) + i] = words[address(from, 0, 0) + i];
    }
    std::vector<uint8_t> raw(int k) const {
        std::vector<uint8_t> bytes;
        for (const Word& w : words) bytes.push_back(w[k]);
        return bytes;
    }
};

// Empty when equal; otherwise the sizes and the first differing offset.
inline std::string difference(const std::string& got, const std::string& want) {
    if (got == want) return {};
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    char text[160];
    std::snprintf(text, sizeof text, "size %zu, want %zu; first difference at byte %zu (0x%zX)", got.size(),
                  want.size(), at, at);
    return text;
}

// Compares the six images base + k + ".bin" / ".rom" with the expected words.
inline std::string compareControlRoms(const std::filesystem::path& dir, const std::string& base,
                                      const ExpectedRoms& expected) {
    std::string report;
    for (int k = 0; k < 3; ++k) {
        std::vector<uint8_t> raw = expected.raw(k);
        std::string wantRaw(raw.begin(), raw.end());
        std::string name = base + std::to_string(k);
        std::string d = difference(testsupport::readFile(dir / (name + ".bin")), wantRaw);
        if (!d.empty()) report += name + ".bin: " + d + "\n";
        d = difference(testsupport::readFile(dir / (name + ".rom")), textImage(kControlRomTextImage, raw));
        if (!d.empty()) report += name + ".rom: " + d + "\n";
    }
    return report;
}

inline testsupport::RunResult trelvan(const std::vector<std::string>& args, const std::filesystem::path& dir,
                                      const std::map<std::string, std::string>& env = {}) {
    return testsupport::runProgram(testsupport::toolPath("trelvan"), args, dir, env);
}

// The console lines every control run prints before its listing.
inline std::string controlHeader(const std::string& source, const std::string& base) {
    return "Trelvan for Velkor\nGenerating MicroCode Roms\n from " + source + "\n   to " + base + "0\n      " + base +
           "1\n      " + base + "2\n";
}

// The listing rows for the given present opcodes, as printed when the walk completes.
inline std::string listing(const std::vector<int>& present, int lastOpcode = 255) {
    std::vector<bool> shown(256, false);
    for (int op : present) shown[op] = true;
    std::string out = "Instructions: \n";
    for (int op = 0; op <= lastOpcode; ++op) {
        if (op % 16 == 0) out += op == 0 ? "   " : "\n   ";
        static const char* digits = "0123456789ABCDEF";
        out += shown[op] ? std::string{digits[op >> 4], digits[op & 15], ' '} : std::string("   ");
    }
    return out + "\n";
}

}  // namespace romtest
