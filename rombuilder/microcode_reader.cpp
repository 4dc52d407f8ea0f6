#include "rombuilder.h"

#include "text_format.h"

#include <cstdio>

namespace {

constexpr int kCtrlZ = 26;
constexpr int kColumns = 12;

// The next byte of the source, or -1 once it has ended. A Ctrl-Z ends the source like the end
// of the file: nothing after it is ever read.
int nextByte(RomBuilder& rb) {
    if (rb.sourceEnded) return -1;
    int byte = readToolByte(rb.frame, rb.source);
    if (byte < 0 || byte == kCtrlZ) {
        rb.sourceEnded = true;
        return -1;
    }
    return byte;
}

int peekByte(const RomBuilder& rb) {
    if (rb.sourceEnded || rb.source.pos >= rb.source.data.size()) return -1;
    return static_cast<unsigned char>(rb.source.data[rb.source.pos]);
}

// After a CR or LF: a following partner of the other kind belongs to the same line end.
void finishLineEnd(RomBuilder& rb, int first) {
    int partner = first == '\r' ? '\n' : '\r';
    if (peekByte(rb) == partner) nextByte(rb);
}

bool isLineEnd(int byte) { return byte == '\r' || byte == '\n'; }

// Drops everything up to and including the next comma or line end.
void skipRestOfRecord(RomBuilder& rb) {
    for (int byte = nextByte(rb); byte >= 0; byte = nextByte(rb)) {
        if (byte == ',') return;
        if (isLineEnd(byte)) {
            finishLineEnd(rb, byte);
            return;
        }
    }
}

std::string readRecord(RomBuilder& rb) {
    int byte = nextByte(rb);
    while (byte == ' ' || byte == '\t') byte = nextByte(rb);
    std::string record;
    if (byte == '"') {
        for (byte = nextByte(rb); byte >= 0 && byte != '"'; byte = nextByte(rb)) record += static_cast<char>(byte);
        if (byte == '"') skipRestOfRecord(rb);
        return record;
    }
    for (; byte >= 0; byte = nextByte(rb)) {
        if (byte == ',') break;
        if (isLineEnd(byte)) {
            finishLineEnd(rb, byte);
            break;
        }
        record += static_cast<char>(byte);
    }
    size_t keep = record.find_last_not_of(" \t");
    record.erase(keep == std::string::npos ? 0 : keep + 1);
    return record;
}

// The columns as the TAB positions give them. A search that finds no TAB restarts at the
// record's start, so a record with too few TABs repeats its earlier parts in later columns.
std::array<std::string_view, kColumns + 1> splitColumns(std::string_view record, char tab) {
    std::array<size_t, kColumns> tabAt{};  // 1-based positions, 0 for none; index 1..11
    for (int k = 1; k < kColumns; ++k) {
        size_t from = k == 1 ? 0 : tabAt[k - 1];  // 0-based index of position T(k-1) + 1
        size_t found = record.find(tab, from);
        tabAt[k] = found == std::string_view::npos ? 0 : found + 1;
    }
    std::array<std::string_view, kColumns + 1> column{};
    if (tabAt[1] > 1) column[1] = record.substr(0, tabAt[1] - 1);
    for (int k = 2; k < kColumns; ++k) {
        long count = static_cast<long>(tabAt[k]) - static_cast<long>(tabAt[k - 1]) - 1;
        size_t start = tabAt[k - 1];  // 0-based index of position T(k-1) + 1
        if (count > 0 && start < record.size()) column[k] = record.substr(start, static_cast<size_t>(count));
    }
    column[kColumns] = record.substr(tabAt[kColumns - 1]);
    return column;
}

std::string flagCondition(std::string_view column) {
    return column == "0" || column == "1" ? std::string(column) : std::string("*");
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The leading hex digits without the 16-bit cut, held at a ceiling far above any byte, so that
// a long nibble column can never wrap back into a byte.
int uncutHexValue(std::string_view text) {
    constexpr int kCeiling = 0xFFFFFFF;
    int value = 0;
    for (char c : text) {
        const int digit = hexDigit(c);
        if (digit < 0) break;
        value = value > kCeiling / 16 ? kCeiling : value * 16 + digit;
    }
    return value;
}

// A byte from its two nibble columns: the high column with a "0" appended, plus the low one.
int byteFromColumns(std::string_view high, std::string_view low) {
    return uncutHexValue(std::string(high) + "0") + uncutHexValue(low);
}

// At least two digits, so that an opcode reads as in the listing.
std::string upperHex(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    return text;
}

std::string lineLocation(const MicrocodeLine& line) {
    return "IC=" + upperHex(line.lineOpcode) + " ST=" + std::to_string(line.lineStep);
}

struct BusDriver {
    int byteIndex;
    int mask;
};
// CO, RO, AO, BO, DO, OO, EO; PO may drive the bus beside any one of them.
constexpr BusDriver kCountedDrivers[] = {{0, 0x20}, {0, 0x02}, {1, 0x40}, {1, 0x10}, {1, 0x04}, {1, 0x01}, {2, 0x80}};

int countBusDrivers(const MicrocodeLine& line) {
    const int bytes[3] = {line.lineByte0, line.lineByte1, line.lineByte2};
    int count = 0;
    for (const BusDriver& driver : kCountedDrivers) {
        if (bytes[driver.byteIndex] & driver.mask) ++count;
    }
    return count;
}

}  // namespace

uint16_t hexPrefixValue(std::string_view text) {
    uint16_t value = 0;
    for (char c : text) {
        const int digit = hexDigit(c);
        if (digit < 0) break;
        value = static_cast<uint16_t>(value * 16 + digit);
    }
    return value;
}

LineRead readMicrocodeLine(RomBuilder& rb) {
    MicrocodeLine& line = rb.line;
    for (;;) {
        if (rb.sourceEnded || atEnd(rb.source)) {
            rb.sourceEnded = true;
            return LineRead::kSourceEnd;
        }
        std::string record = readRecord(rb);
        auto column = splitColumns(record, rb.tabChar);

        line.lineOpcode = static_cast<int16_t>(hexPrefixValue(column[1]));
        if (line.lineOpcode < 1 && column[1] != "00") continue;

        line.lineStep = static_cast<int16_t>(hexPrefixValue(column[2]));
        line.lineFlag1 = flagCondition(column[3]);
        line.lineFlag2 = flagCondition(column[4]);
        line.lineFlag3 = flagCondition(column[5]);
        const int bytes[3] = {byteFromColumns(column[7], column[8]), byteFromColumns(column[9], column[10]),
                              byteFromColumns(column[11], column[12])};
        line.lineByte0 = static_cast<int16_t>(bytes[0]);
        line.lineByte1 = static_cast<int16_t>(bytes[1]);
        line.lineByte2 = static_cast<int16_t>(bytes[2]);

        // The walk never reaches an opcode above FF, and a byte above FF has no place in a
        // control ROM: either would silently give wrong images.
        if (line.lineOpcode > 0xFF) {
            consoleText(rb, "\n");
            consoleLine(rb, "ERROR: Opcode above FF (" + lineLocation(line) + ")");
            return LineRead::kOpcodeTooLarge;
        }
        for (int k = 0; k < 3; ++k) {
            if (bytes[k] > 0xFF) {
                consoleText(rb, "\n");
                consoleLine(rb, "ERROR: Control word byte " + std::to_string(k) + " above FF (" + lineLocation(line) +
                                    " Byte=" + upperHex(bytes[k]) + ")");
                return LineRead::kByteTooLarge;
            }
        }

        int drivers = countBusDrivers(line);
        if (drivers > 1) {
            consoleText(rb, "\n");
            consoleLine(rb, "ERROR: Duplicate outputs on bus (" + std::to_string(drivers) + ")");
            consoleLine(rb, "       IC=" + hex2(line.lineOpcode) + " ST=" + std::to_string(line.lineStep) + " Flags=" +
                                line.lineFlag1 + line.lineFlag2 + line.lineFlag3 + " Control=" + hex2(line.lineByte0) +
                                " " + hex2(line.lineByte1) + " " + hex2(line.lineByte2));
            return LineRead::kDuplicateOutputs;
        }
        return LineRead::kLine;
    }
}
