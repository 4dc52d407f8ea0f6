/*
 * Checks classifyOperand on example operands. It returns a kind and rewrites the operand in place,
 * stripping surrounding brackets and upper-casing it, except where the operand is quoted text, a
 * character or a hexadecimal number.
 */
#include "assembler.h"

#include <gtest/gtest.h>

namespace {

// The operand as written, the kind expected back, and the operand text expected afterwards.
struct ClassifyCase {
    std::string text;
    std::string kind;
    std::string after;
};

// Brackets around the text make leading and trailing blanks visible in test output.
void PrintTo(const ClassifyCase& c, std::ostream* os) { *os << '[' << c.text << ']'; }

class ClassifyOperand : public testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyOperand, GivesKindAndRewrittenText) {
    std::string operand = GetParam().text;
    EXPECT_EQ(classifyOperand(operand), GetParam().kind);
    EXPECT_EQ(operand, GetParam().after);
}

// Register names give 0R plus a letter, with 1 or 2 in place of 0 for one or two bracket pairs. A
// name gives AV bare and PV bracketed, and "[[name]]" gives -. Numbers, strings and characters
// take V, A or P by bracket depth. A blank anywhere makes the operand a name.
INSTANTIATE_TEST_SUITE_P(
    Examples, ClassifyOperand,
    testing::Values(
        ClassifyCase{"", "-", ""}, ClassifyCase{"a", "0RA", "A"}, ClassifyCase{"pc", "0RC", "PC"},
        ClassifyCase{"out", "0RO", "OUT"}, ClassifyCase{"in", "0RI", "IN"}, ClassifyCase{"d", "0RD", "D"},
        ClassifyCase{"B", "0RB", "B"}, ClassifyCase{"loop", "AV", "LOOP"}, ClassifyCase{"[loop]", "PV", "LOOP"},
        ClassifyCase{"[[loop]]", "-", "LOOP"}, ClassifyCase{"[A]", "1RA", "A"}, ClassifyCase{"[[PC]]", "2RC", "PC"},
        ClassifyCase{"5", "VD", "5"}, ClassifyCase{"[5]", "AD", "5"}, ClassifyCase{"[[5]]", "PD", "5"},
        ClassifyCase{"[[[x]]]", "PV", "X"}, ClassifyCase{"[[x]", "PV", "[X"}, ClassifyCase{"[x]]", "PV", "X]"},
        ClassifyCase{"[]", "AV", "[]"}, ClassifyCase{"[[]]", "PV", "[]"}, ClassifyCase{"AH", "VH", "AH"},
        ClassifyCase{"ah", "VH", "ah"}, ClassifyCase{"0ffh", "VH", "0ffh"}, ClassifyCase{"[0F0H]", "AH", "0F0H"},
        ClassifyCase{"[[1H]]", "PH", "1H"}, ClassifyCase{"h", "AV", "H"}, ClassifyCase{"HH", "AV", "HH"},
        ClassifyCase{"-", "VD", "-"}, ClassifyCase{"1-2", "VD", "1-2"}, ClassifyCase{"--1", "VD", "--1"},
        ClassifyCase{"007", "VD", "007"}, ClassifyCase{"0x10", "AV", "0X10"}, ClassifyCase{"1.5", "AV", "1.5"},
        ClassifyCase{"1E3", "AV", "1E3"}, ClassifyCase{"\"abc\"", "VS", "\"abc\""}, ClassifyCase{"\"\"", "VS", "\"\""},
        ClassifyCase{"\"", "VS", "\""}, ClassifyCase{"\"abc", "AV", "\"ABC"}, ClassifyCase{"[\"ab\"]", "AS", "\"ab\""},
        ClassifyCase{"[[\"ab\"]]", "PS", "\"ab\""}, ClassifyCase{"'a'", "VC", "'a'"}, ClassifyCase{"'''", "VC", "'''"},
        ClassifyCase{"''", "AV", "''"}, ClassifyCase{"'ab'", "AV", "'AB'"}, ClassifyCase{"['a']", "AC", "'a'"},
        ClassifyCase{"[['a']]", "PC", "'a'"}, ClassifyCase{" A", "AV", " A"}, ClassifyCase{"A ", "AV", "A "},
        ClassifyCase{"a b", "AV", "A B"}, ClassifyCase{"[ x ]", "PV", " X "}));

}  // namespace
