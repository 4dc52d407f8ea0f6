#include "assembler.h"

std::string normaliseLine(std::string_view line) {
    std::string_view kept = line.substr(0, line.find(';'));

    // Only the blank and the TAB are white space; quotes protect nothing.
    std::string spaced(kept);
    for (char& c : spaced) {
        if (c == '\t') c = ' ';
    }
    std::string text = trimBlanks(spaced);

    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ' ' && !out.empty() && (out.back() == ' ' || out.back() == ',')) continue;
        out += c;
    }
    return out;
}
