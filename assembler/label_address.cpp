#include "assembler.h"

#include <algorithm>

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

}  // namespace

int16_t labelAddress(AssemblerState& state, std::string_view name) {
    std::string label = trimBlanks(name) + ":";
    if (label == ":") return -1;

    const int last = std::min<int>(state.nextAddress, kMemorySize - 1);
    for (int a = state.startAddress; a <= last; ++a) {
        if (!equalIgnoringCase(state.labelAt[a], label)) continue;
        if (a < state.nextAddress) return static_cast<int16_t>(a);
        break;  // a label left alone after the last statement becomes this symbol's cell
    }
    // No room for a cell: the address it would have lies past the tables and nothing is stored.
    if (state.nextAddress >= kMemorySize) return state.nextAddress;

    state.labelAt[state.nextAddress] = label;
    state.maxLabelLength = std::max<int16_t>(state.maxLabelLength, static_cast<int16_t>(std::min<size_t>(label.size(), 0x7FFF)));
    return state.nextAddress++;
}
