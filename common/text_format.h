// Small text helpers shared by the three programs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The low byte of value as two upper-case hex digits; a negative value counts in its 16-bit
// two's complement, so -1 gives "FF".
std::string hex2(int value);

// Fills a template whose fields are "\" + blanks + "\" (width = all their characters) with the
// values, left-aligned, padded with blanks or cut. Output stops before the first field that
// gets no value; a backslash that is not closed is copied.
std::string formatFields(std::string_view templateText, const std::vector<std::string>& values);
