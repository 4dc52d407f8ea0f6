/*
 * Splits source text into lines as views into it and ignores everything from the first 1A byte on.
 * CR, LF, CR LF and LF CR each end one line, and a final line end adds no empty line.
 */
#include "assembler.h"

std::vector<std::string_view> splitSourceLines(std::string_view text) {
    text = text.substr(0, text.find('\x1A'));
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        // CR LF and LF CR are one line end each.
        size_t next = end + 1;
        if (next < text.size() && (text[next] == '\r' || text[next] == '\n') && text[next] != text[end]) ++next;
        pos = next;
    }
    return lines;
}
