/*
 * Tests normaliseLine and splitSourceLines on examples. Then it runs pass 1 through the Pass1
 * helper to check where labels, statements and data land, how syntax errors are recorded, and the
 * limit at address FF.
 */
#include "assembler.h"

#include <gtest/gtest.h>

namespace {

TEST(NormaliseLine, Examples) {
    // A blank is dropped after a blank or a comma but kept before a comma. Quotes stop neither
    // that nor a comment.
    const std::pair<std::string, std::string> cases[] = {
        {"   MOV   A,   B   ; copy", "MOV A,B"},
        {"\tMOV\tA,\tB\t;\tcopy", "MOV A,B"},
        {" \t \t ", ""},
        {"; only a comment", ""},
        {"MOV A ,B", "MOV A ,B"},
        {"x: \"a  b, c\"", "x: \"a b,c\""},
        {"x: \"a;b\"", "x: \"a"},
        {"Loop :  nop", "Loop : nop"},
        {"a , , b", "a ,,b"},
        {"\t\tx\t", "x"},
    };
    for (const auto& [line, normal] : cases) EXPECT_EQ(normaliseLine(line), normal) << line;
}

TEST(SplitSourceLines, LineEndsAndTextEnd) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(splitSourceLines(""), Lines{});
    EXPECT_EQ(splitSourceLines("a\r\nb\n\rc\rd\ne"), (Lines{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(splitSourceLines("a\n"), Lines{"a"});
    EXPECT_EQ(splitSourceLines("a\n\nb\r\r"), (Lines{"a", "", "b", ""}));
    EXPECT_EQ(splitSourceLines("a\n\r\nb"), (Lines{"a", "", "b"}));
    // The 1A byte cuts the text even in the middle of a line.
    EXPECT_EQ(splitSourceLines(std::string_view("NOP\nEN\x1A" "D\nNOP")), (Lines{"NOP", "EN"}));
    // NUL and FF bytes are ordinary line content.
    EXPECT_EQ(splitSourceLines(std::string_view("a\0b\xFF", 4)), Lines{std::string_view("a\0b\xFF", 4)});
}

// Pass 1 on a source text, in-process.
struct Pass1 {
    ToolFrame frame;
    AssemblerState state;
    // prepareAssembly sets the start address before assembleText places any entry.
    explicit Pass1(std::string_view text, int16_t start = 0) {
        prepareAssembly(state, start);
        assembleText(frame, state, text);
    }
    std::string code(int a) const { return state.codeAt[a]; }
};

TEST(AssembleText, LabelsTakeTheAddressOfTheNextEntry) {
    // Trace: the NOP at 0 takes loop:. first: and second: both wait for the NOP at 1, and the
    // later one wins. "loop :" gives way to ":" on the NOP at 2. end: marks 3, where nothing is
    // placed.
    Pass1 p("loop:\n  NOP\nfirst:\nsecond:\nNOP\nloop :\n: NOP\nend:");
    EXPECT_EQ(p.state.labelAt[0], "loop:");
    EXPECT_EQ(p.state.sourceAt[0], "NOP");
    EXPECT_EQ(p.code(0), std::string(1, '\0'));
    EXPECT_EQ(p.state.labelAt[1], "second:");
    EXPECT_EQ(p.state.labelAt[2], ":");  // "loop :" was replaced at this address by ":"
    EXPECT_EQ(p.state.labelAt[3], "end:");
    EXPECT_EQ(p.state.nextAddress, 3);
    EXPECT_EQ(p.state.errorAddress, -1);
    // The longest kept label, second:, has 7 characters.
    EXPECT_EQ(p.state.maxLabelLength, 7);

    Pass1 spaced("loop : NOP");
    EXPECT_EQ(spaced.state.labelAt[0], "loop :");
}

TEST(AssembleText, DataLines) {
    // Values on a data line are placed one after another: three bytes at 0, four at 3 and twelve
    // at 7, so the next address is 19.
    Pass1 p("tbl: 1,2,3\ns: \"Hi\",'x',0FFH\nbig: 1,2,3,4,5,6,7,8,9,10,11,12");
    EXPECT_EQ(p.code(0), "\x01\x02\x03");
    EXPECT_EQ(p.code(3), "Hix\xFF");
    EXPECT_EQ(p.code(7).size(), 12u);
    EXPECT_EQ(p.state.nextAddress, 19);
    EXPECT_EQ(p.state.maxCodeLength, 10);
}

TEST(AssembleText, LabelledLinesWithMixedPartsAreInstructions) {
    Pass1 p("start: MOV A,5\nl2: MOV [5],A\nl3: JMP loop,5\nv: 1 ,2");
    EXPECT_EQ(p.code(0), "\x2A\x05");
    EXPECT_EQ(p.state.labelAt[0], "start:");
    EXPECT_EQ(p.code(2), "\x4A\x05");
    EXPECT_EQ(p.code(4), "\x99\xF0");
    // The name used by the entry at 4 is kept in symbolAt.
    EXPECT_EQ(p.state.symbolAt[4], "LOOP");
    // "1 " is no value, so the line is read as the instruction "1" and fails.
    EXPECT_EQ(p.state.errorAddress, 6);
}

TEST(AssembleText, SyntaxErrors) {
    const char* errors[] = {"5", "x: \"\"", "a: b: NOP", "mov A,B", "x: \"a;b\"", "x: \"a,b\"", "MOV,A B", "JMP [[x]]"};
    for (const char* line : errors) {
        // Each bad line still takes address 10 and the NOP after it 11. The message gives the
        // address in hex.
        Pass1 p(std::string(line) + "\nNOP", 0x10);
        EXPECT_EQ(p.state.errorAddress, 0x10) << line;
        EXPECT_EQ(p.state.nextAddress, 0x11) << line;
        EXPECT_EQ(p.state.errorLine, "ERROR: Syntax error in line 10") << line;
        EXPECT_TRUE(p.state.codeAt[0x10].empty()) << line;
    }
}

TEST(AssembleText, NothingIsPlacedPastAddressFF) {
    // From FC, the NOP takes FC and three bytes fill FD to FF exactly.
    Pass1 fits("NOP\nx: 1,2,3", 0xFC);
    EXPECT_EQ(fits.state.errorAddress, -1);
    EXPECT_EQ(fits.state.nextAddress, 0x100);

    // Four bytes from FD would pass FF, so the entry keeps its label but gets no code.
    Pass1 over("NOP\nx: 1,2,3,4\nNOP", 0xFC);
    EXPECT_EQ(over.state.errorAddress, 0xFD);
    EXPECT_EQ(over.state.errorLine, "ERROR: Line FD reaches past address FF");
    EXPECT_TRUE(over.state.codeAt[0xFD].empty());
    EXPECT_EQ(over.state.labelAt[0xFD], "x:");

    // Here the entry at 100 is the first past FF, and its label and source are kept for the error.
    Pass1 past("x: 1,2,3,4\nlast: NOP\nNOP", 0xFC);
    EXPECT_EQ(past.state.errorAddress, 0x100);
    EXPECT_EQ(past.state.errorLine, "ERROR: Line 100 reaches past address FF");
    EXPECT_EQ(past.state.errorLabel, "last:");
    EXPECT_EQ(past.state.errorSource, "NOP");

    // A syntax error at 100 is reported as a syntax error, not as passing FF.
    Pass1 bad("x: 1,2,3,4\nnop", 0xFC);
    EXPECT_EQ(bad.state.errorLine, "ERROR: Syntax error in line 100");
}

}  // namespace
