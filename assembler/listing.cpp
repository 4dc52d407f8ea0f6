/*
 * Builds the listing and the program image from the pass-1 tables. The field widths for address,
 * code and label come from the widest code and label recorded. The console line also pads the
 * source to a fixed width, while the file line appends the source as is with CR LF. An entry
 * longer than ten bytes continues over further lines with later addresses.
 */
#include "assembler.h"

#include "text_format.h"

#include <algorithm>

namespace {

constexpr size_t kBytesPerListingLine = 10;
constexpr size_t kConsoleSourceWidth = 49;

struct ListingTemplates {
    std::string console;
    std::string file;
};

// A template field of the given width: a backslash, blanks, a backslash.
std::string field(size_t width) {
    std::string f(width, ' ');
    f.front() = '\\';
    f.back() = '\\';
    return f;
}

// addressWidth is 2, or 3 for the one faulty line that stands at address 100.
ListingTemplates listingTemplates(const AssemblerState& state, size_t addressWidth) {
    std::string front = field(addressWidth);
    // The code field is 3 × maxCodeLength + 2 wide, for example 8 when the longest entry has two
    // bytes.
    front.append(": ").append(field(3 * static_cast<size_t>(state.maxCodeLength) + 2)).append(" ");
    // The label field is at least 2 wide even when no line has a label.
    front.append(field(static_cast<size_t>(std::max<int>(2, state.maxLabelLength))));
    return {front + " " + field(kConsoleSourceWidth), front + " "};
}

void addLine(std::vector<ListingLine>& lines, const ListingTemplates& templates, const std::string& address,
             const std::string& code, const std::string& label, const std::string& source) {
    lines.push_back({formatFields(templates.console, {address, code, label, source}),
                     formatFields(templates.file, {address, code, label}) + source + "\r\n"});
}

}  // namespace

std::vector<ListingLine> listingLines(const AssemblerState& state) {
    std::vector<ListingLine> lines;
    const ListingTemplates templates = listingTemplates(state, 2);
    // The bound includes cells that labelAddress appended during the fix-up pass.
    for (int a = state.startAddress; a < state.nextAddress; ++a) {
        if (a == state.errorAddress) {
            // The faulty line shows its statement with an empty code field.
            if (a < kMemorySize) {
                addLine(lines, templates, hex2(a), " ", state.labelAt[a], state.sourceAt[a]);
            } else {
                addLine(lines, listingTemplates(state, 3), "100", " ", state.errorLabel, state.errorSource);
            }
            break;
        }
        // Without an error, nothing past FF is listed.
        if (a >= kMemorySize) break;
        const std::string& code = state.codeAt[a];
        const std::string& label = state.labelAt[a];
        if (code.empty()) {
            // Lines with a label or statement but no code, such as appended cells or lone labels,
            // show an empty code field.
            if (!label.empty() || !state.sourceAt[a].empty()) addLine(lines, templates, hex2(a), " ", label, state.sourceAt[a]);
            continue;
        }
        for (size_t offset = 0; offset < code.size(); offset += kBytesPerListingLine) {
            std::string_view chunk = std::string_view(code).substr(offset, kBytesPerListingLine);
            // A 12-byte entry at 10 gives lines at 10 and 1A; the label repeats on each line, but
            // the source appears only on the first.
            addLine(lines, templates, hex2(a + static_cast<int>(offset)), hexBytes(chunk), label,
                    offset == 0 ? state.sourceAt[a] : std::string());
        }
    }
    return lines;
}

std::string programImage(const AssemblerState& state) {
    // The zero prefix places each byte at its address, for example 32 zero bytes for start 20;
    // covered slots are empty, so the concatenated code is contiguous.
    std::string image(static_cast<size_t>(state.startAddress), '\0');
    for (int a = state.startAddress; a < state.nextAddress && a < kMemorySize; ++a) image += state.codeAt[a];
    return image;
}
