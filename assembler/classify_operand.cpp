/*
 * Turns an operand text into a kind code. The addressing letter comes from the bracket depth (V
 * for none, A for one, P for two), followed by a type letter: S string, C character, H hex, D
 * decimal. Names are upper-cased and become a register code, a level digit then "R" and the
 * letter, or a symbol kind. For example, "0FH" gives "VH", "[5]" gives "AD", "label" gives "AV",
 * "[label]" gives "PV" and "[[label]]" gives "-".
 */
#include "assembler.h"

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool isHexNumber(std::string_view text) {
    if (text.size() < 2 || (text.back() != 'H' && text.back() != 'h')) return false;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (!isHexDigit(text[i])) return false;
    }
    return true;
}

bool isDecimalNumber(std::string_view text) {
    // Any run of digits and signs counts as decimal, for example "-5" or "+".
    return text.find_first_not_of("0123456789-+") == std::string_view::npos;
}

// The register letter of a register name, or 0 for any other text.
char registerLetter(std::string_view text) {
    if (text == "A") return 'A';
    if (text == "B") return 'B';
    if (text == "PC") return 'C';
    if (text == "D") return 'D';
    if (text == "OUT") return 'O';
    if (text == "IN") return 'I';
    return 0;
}

}  // namespace

std::string classifyOperand(std::string& operand) {
    if (operand.empty()) return "-";

    int level = 0;
    // Requiring more than four characters leaves a non-empty name inside the double brackets.
    if (operand.size() > 4 && operand.starts_with("[[") && operand.ends_with("]]")) {
        level = 2;
        operand = operand.substr(2, operand.size() - 4);
    }
    if (operand.size() > 2 && operand.front() == '[' && operand.back() == ']') {
        level = 1;
        operand = operand.substr(1, operand.size() - 2);
    }

    char type;
    if (operand.front() == '"' && operand.back() == '"') {
        type = 'S';
    } else if (operand.size() == 3 && operand.front() == '\'' && operand.back() == '\'') {
        type = 'C';
    } else if (isHexNumber(operand)) {
        type = 'H';
    } else if (isDecimalNumber(operand)) {
        type = 'D';
    } else {
        // Only names are upper-cased; strings, characters and numbers keep their case.
        for (char& c : operand) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        // A bracketed register such as "[B]" gives "1RB", which no table row accepts.
        if (char reg = registerLetter(operand)) return std::string{static_cast<char>('0' + level), 'R', reg};
        static constexpr const char* kSymbolKinds[] = {"AV", "PV", "-"};
        return kSymbolKinds[level];
    }
    static constexpr char kAddressing[] = {'V', 'A', 'P'};
    return std::string{kAddressing[level], type};
}
