/*
 * Drives readMicrocodeLine on an in-memory source held by a RomBuilder. It checks the fields of
 * each line returned, the end result after the last line, the error results with their console
 * text, and hexPrefixValue. ReaderFixture owns the builder and a string stream that takes the
 * builder's console. Each read() moves on through the same source, so cases call it in order and
 * compare rb->line after every kLine.
 */
#include "rombuilder.h"
#include "rom_fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

using romtest::vkLine;

// rb->console points at this fixture's own stream, so a fixture is used where it is built.
struct ReaderFixture {
    std::unique_ptr<RomBuilder> rb = std::make_unique<RomBuilder>();
    std::ostringstream console;
    explicit ReaderFixture(const std::string& source) {
        rb->console = &console;
        rb->source.open = true;
        // Sets the source as open with its whole text in data, the state readMicrocodeLine reads
        // from.
        rb->source.data = source;
    }
    LineRead read() { return readMicrocodeLine(*rb); }
};

// What one microcode line reads as.
struct Fields {
    int opcode;
    int step;
    std::string flags;
    int byte0, byte1, byte2;
};

// The three flag columns compare as one string such as 0*1, where * reads as any flag value.
bool operator==(const MicrocodeLine& line, const Fields& f) {
    return line.lineOpcode == f.opcode && line.lineStep == f.step &&
           line.lineFlag1 + line.lineFlag2 + line.lineFlag3 == f.flags && line.lineByte0 == f.byte0 &&
           line.lineByte1 == f.byte1 && line.lineByte2 == f.byte2;
}

std::ostream& operator<<(std::ostream& os, const Fields& f) {
    return os << "opcode " << f.opcode << " step " << f.step << " flags " << f.flags << " bytes " << f.byte0 << " "
              << f.byte1 << " " << f.byte2;
}

}  // namespace

// Placed outside the unnamed namespace so gtest's argument-dependent lookup finds it for
// MicrocodeLine; a mismatch then prints in the same form as the wanted Fields.
void PrintTo(const MicrocodeLine& line, std::ostream* os) {
    const std::string flags = line.lineFlag1 + line.lineFlag2 + line.lineFlag3;
    *os << Fields{line.lineOpcode, line.lineStep, flags, line.lineByte0, line.lineByte1, line.lineByte2};
}

namespace {

struct ReaderCase {
    const char* name;
    std::string source;
    std::vector<Fields> lines;  // the microcode lines, in order, before the end of the source
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class ReaderLines : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderLines, ReadsTheseMicrocodeLines) {
    ReaderFixture f(GetParam().source);
    for (const Fields& want : GetParam().lines) {
        ASSERT_EQ(f.read(), LineRead::kLine);
        EXPECT_EQ(f.rb->line, want);
    }
    // The end follows the last listed line: a Ctrl-Z ends the source even inside a line, and a
    // last line with no line end is still read.
    EXPECT_EQ(f.read(), LineRead::kSourceEnd);
    // Skipped records, such as opcode 0, 000, 00 with a blank, 8000 or FFFF, write nothing here,
    // unlike an opcode above FF.
    EXPECT_EQ(f.console.str(), "");
}

// Six nibble columns giving the word 14 00 56.
const std::string kNibbles = "\t1\t4\t0\t0\t5\t6";

// A record with fewer than twelve columns wraps to its first column: in the five-column 05 3 * * *
// record, byte 0 reads 3 and *, giving 30, and byte 2 reads 05 and 3, giving 53. A byte is the
// high column with a 0 appended, plus the low column: 1 with a blank, then 4, gives 1 + 4 = 05.
// Flag columns other than a lone 0 or 1 read as *.
INSTANTIATE_TEST_SUITE_P(
    Records, ReaderLines,
    testing::Values(
        ReaderCase{"WellFormed", vkLine("1F", "3", "0*1", "140056"), {{0x1F, 3, "0*1", 0x14, 0x00, 0x56}}},
        ReaderCase{"CommentsAndEmptyLinesSkipped",
                   "; heading\n\n   \nno tab here\n" + vkLine("00", "0", "***", "000001"),
                   {{0, 0, "***", 0, 0, 1}}},
        ReaderCase{"FetchHeadingIsOpcodeFE", "Fetch\t2\t*\t*\t*\tx\t0\t0\t0\t0\t0\t1\n", {{0xFE, 2, "***", 0, 0, 1}}},
        ReaderCase{"OnlyExactly00IsOpcodeZero",
                   vkLine("0", "1", "***", "000001") + vkLine("000", "2", "***", "000002") +
                       vkLine("00 ", "3", "***", "000003") + vkLine("00", "4", "***", "000004"),
                   {{0, 4, "***", 0, 0, 4}}},
        ReaderCase{
            "NegativeOpcodeSkipped", vkLine("8000", "0", "***", "000001") + vkLine("FFFF", "0", "***", "000001"), {}},
        ReaderCase{"HexInEitherCase", vkLine("ab", "a", "***", "0c0e01"), {{0xAB, 10, "***", 0x0C, 0x0E, 0x01}}},
        ReaderCase{"FlagColumnsOtherThan0Or1ReadAsAny",
                   "01\t0\t\t00\t0 \tx" + kNibbles + "\n" + "01\t1\tx\t1\t0\tx" + kNibbles + "\n",
                   {{1, 0, "***", 0x14, 0x00, 0x56}, {1, 1, "*10", 0x14, 0x00, 0x56}}},
        ReaderCase{"LeadingBlanksAndTabsDropped",
                   " \t 05\t3\t*\t*\t*\tx" + kNibbles + "\n",
                   {{5, 3, "***", 0x14, 0x00, 0x56}}},
        ReaderCase{"CommaEndsTheRecord",
                   "05\t1\t*\t*\t*\tA, B\t0\t0\t0\t0\t0\t0\n",
                   // "05\t1\t*\t*\t*\tA" wraps its TAB search; " B\t0..." reads as opcode 0B.
                   {{5, 1, "***", 0x51, 0x00, 0x0A}, {0x0B, 0, "000", 0x0B, 0x00, 0x00}}},
        ReaderCase{"QuotedRecordKeepsCommasAndDropsTheRestOfItsLine",
                   "\"05\t1\t*\t*\t*\tA, B\t0\t0\t0\t0\t0\t1\" junk\t1, 06\t0\t*\t*\t*\tx" + kNibbles + "\n",
                   {{5, 1, "***", 0, 0, 1}, {6, 0, "***", 0x14, 0x00, 0x56}}},
        ReaderCase{
            "QuotedRecordSpansLineEnds", "\"07\t2\t*\t*\t*\tx\ny\t0\t0\t0\t0\t0\t2\"\n", {{7, 2, "***", 0, 0, 2}}},
        ReaderCase{
            "LostTrailingTab", "1F\t3\t0\t*\t1\tfree text\t1\t4\t0\t0\t5\t\n", {{0x1F, 3, "0*1", 0x14, 0x00, 0x1F}}},
        ReaderCase{"FiveColumnRecordWraps",
                   "05\t3\t*\t*\t*\n00\t0\t*\t*\t*\n",
                   {{5, 3, "***", 0x30, 0x00, 0x53}, {0, 0, "***", 0, 0, 0}}},
        ReaderCase{"TextAfterTheLastNibbleIgnored",
                   "02\t0\t*\t*\t*\tx\t0\t0\t0\t0\t0\t5\t; AB comment\n",
                   {{2, 0, "***", 0, 0, 5}}},
        ReaderCase{
            "HighNibbleWithTrailingBlank", "02\t0\t*\t*\t*\tx\t1 \t4\t0\t0\t0\t0\n", {{2, 0, "***", 0x05, 0, 0}}},
        ReaderCase{"CtrlZEndsTheSource",
                   vkLine("00", "0", "***", "000001") + "\x1a" + vkLine("01", "0", "***", "000001"),
                   {{0, 0, "***", 0, 0, 1}}},
        ReaderCase{"CtrlZInsideALine",
                   "00\t0\t*\t*\t*\tx\t0\t0\t0\t0\t0\t3\x1a\t0\n" + vkLine("01", "0", "***", "000001"),
                   {{0, 0, "***", 0, 0, 3}}},
        ReaderCase{"LastLineWithoutLineEnd", "03\t0\t*\t*\t*\tx\t0\t0\t0\t0\t0\t7", {{3, 0, "***", 0, 0, 7}}}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

// Every line-end form separates two lines; CR CR and LF LF leave an empty record between.
class ReaderLineEnds : public testing::TestWithParam<std::string> {};

// Each form separates the two records, and is then tried again after the second, where it must not
// yield a third.
TEST_P(ReaderLineEnds, SeparateTwoLines) {
    const std::string first = "00\t0\t*\t*\t*\tx\t0\t0\t0\t0\t0\t1";
    const std::string second = "01\t0\t*\t*\t*\tx\t0\t0\t0\t0\t0\t2";
    for (const std::string& end : {std::string(), GetParam()}) {
        ReaderFixture f(first + GetParam() + second + end);
        ASSERT_EQ(f.read(), LineRead::kLine);
        EXPECT_EQ(f.rb->line, (Fields{0, 0, "***", 0, 0, 1}));
        ASSERT_EQ(f.read(), LineRead::kLine);
        EXPECT_EQ(f.rb->line, (Fields{1, 0, "***", 0, 0, 2}));
        EXPECT_EQ(f.read(), LineRead::kSourceEnd);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, ReaderLineEnds,
                         testing::Values("\r", "\n", "\r\n", "\n\r", "\r\r", "\n\n", "\r\n\r\n"));

// A second read after the end still returns kSourceEnd.
TEST(ReaderEnd, EmptyAndBlankSourcesHaveNoLine) {
    for (const std::string source : {"", "   ", "\t\n \r\n", "; only a comment"}) {
        ReaderFixture f(source);
        EXPECT_EQ(f.read(), LineRead::kSourceEnd) << source;
        EXPECT_EQ(f.read(), LineRead::kSourceEnd) << source;
    }
}

// drivers is the count the error prints. The counted bits are CO 20 and RO 02 in byte 0; AO 40, BO
// 10, DO 04 and OO 01 in byte 1; and EO 80 in byte 2. PO 04 in byte 2 does not count.
struct BusCase {
    const char* name;
    std::string word;
    int drivers;  // 0 or 1 pass
};

void PrintTo(const BusCase& c, std::ostream* os) { *os << c.name; }

class ReaderBusCheck : public testing::TestWithParam<BusCase> {};

// Only the first line of the report is compared here; the line with IC, ST, flags and control
// bytes is checked in ReaderErrors.
TEST_P(ReaderBusCheck, CountsTheSevenDrivers) {
    ReaderFixture f(vkLine("1F", "3", "0*1", GetParam().word));
    if (GetParam().drivers < 2) {
        EXPECT_EQ(f.read(), LineRead::kLine);
        EXPECT_EQ(f.console.str(), "");
    } else {
        EXPECT_EQ(f.read(), LineRead::kDuplicateOutputs);
        const std::string first = "\nERROR: Duplicate outputs on bus (" + std::to_string(GetParam().drivers) + ")\n";
        EXPECT_EQ(f.console.str().substr(0, first.size()), first);
    }
}

// AllSeven, 22 55 80, sets every counted bit; DD AA 7C sets only bits outside those seven.
INSTANTIATE_TEST_SUITE_P(Drivers, ReaderBusCheck,
                         testing::Values(BusCase{"NoneButPO", "000004", 0}, BusCase{"CO", "200000", 1},
                                         BusCase{"RO", "020000", 1}, BusCase{"AO", "004000", 1},
                                         BusCase{"BO", "001000", 1}, BusCase{"DO", "000400", 1},
                                         BusCase{"OO", "000100", 1}, BusCase{"EO", "000080", 1},
                                         BusCase{"POWithOneDriver", "000104", 1}, BusCase{"EOAndAO", "004080", 2},
                                         BusCase{"COAndRO", "220000", 2}, BusCase{"AllSeven", "225580", 7},
                                         BusCase{"SignalsThatDoNotDrive", "DDAA7C", 0}),
                         [](const testing::TestParamInfo<BusCase>& info) { return info.param.name; });

// IC prints in hex and ST in decimal, so step column A gives ST=10; Control shows the three bytes
// in hex.
TEST(ReaderErrors, DuplicateOutputLinesNameTheLine) {
    ReaderFixture f(vkLine("1F", "3", "0*1", "220000"));
    EXPECT_EQ(f.read(), LineRead::kDuplicateOutputs);
    EXPECT_EQ(f.console.str(), "\nERROR: Duplicate outputs on bus (2)\n       IC=1F ST=3 Flags=0*1 Control=22 00 00\n");

    ReaderFixture stepTen(vkLine("05", "A", "***", "004080"));
    EXPECT_EQ(stepTen.read(), LineRead::kDuplicateOutputs);
    EXPECT_EQ(stepTen.console.str(),
              "\nERROR: Duplicate outputs on bus (2)\n       IC=05 ST=10 Flags=*** Control=00 40 80\n");
}

// Byte= shows the sum in hex: high column 12 with its appended 0 is 120, plus a low column of 0.
TEST(ReaderErrors, ValuesAboveFFAreReported) {
    ReaderFixture opcode(vkLine("1FF", "0", "***", "000001"));
    EXPECT_EQ(opcode.read(), LineRead::kOpcodeTooLarge);
    EXPECT_EQ(opcode.console.str(), "\nERROR: Opcode above FF (IC=1FF ST=0)\n");

    ReaderFixture byte("1F\t3\t*\t*\t*\tx\t0\t0\t12\t0\t0\t0\n");
    EXPECT_EQ(byte.read(), LineRead::kByteTooLarge);
    EXPECT_EQ(byte.console.str(), "\nERROR: Control word byte 1 above FF (IC=1F ST=3 Byte=120)\n");

    // Digits beyond the low four of a column still count: 1000 with its appended 0 and a
    // five-digit low column must not wrap back into a byte.
    ReaderFixture longHigh("1F\t3\t*\t*\t*\tx\t1000\t5\t0\t0\t0\t0\n");
    EXPECT_EQ(longHigh.read(), LineRead::kByteTooLarge);
    EXPECT_EQ(longHigh.console.str(), "\nERROR: Control word byte 0 above FF (IC=1F ST=3 Byte=10005)\n");
    ReaderFixture longLow("1F\t3\t*\t*\t*\tx\t0\t0\t0\t0\t0\t10005\n");
    EXPECT_EQ(longLow.read(), LineRead::kByteTooLarge);
    EXPECT_EQ(longLow.console.str(), "\nERROR: Control word byte 2 above FF (IC=1F ST=3 Byte=10005)\n");

    // A low nibble column of two digits still fits a byte when the high one is 0.
    ReaderFixture fits("1F\t3\t*\t*\t*\tx\t0\t0\t0\t12\t0\t0\n");
    EXPECT_EQ(fits.read(), LineRead::kLine);
    EXPECT_EQ(fits.rb->line.lineByte1, 0x12);
}

// Reading stops at the first non-hex character, so a leading blank gives 0, as does the empty
// string. Longer runs keep their low 16 bits: 12345 gives 2345.
TEST(HexPrefixValue, LeadingDigitsInLow16Bits) {
    EXPECT_EQ(hexPrefixValue(""), 0);
    EXPECT_EQ(hexPrefixValue(" 1"), 0);
    EXPECT_EQ(hexPrefixValue("1fz9"), 0x1F);
    EXPECT_EQ(hexPrefixValue("FFFF"), 0xFFFF);
    EXPECT_EQ(hexPrefixValue("12345"), 0x2345);
}

}  // namespace
