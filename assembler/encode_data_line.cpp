/*
 * Reads a labelled statement as a list of comma-separated values, such as "1,'a',0FH". Every part
 * must classify as an immediate kind, or the line gives "" and the caller encodes it as an
 * instruction. Bytes are produced only after every part has been accepted, so a rejected line
 * records nothing through operandBytes.
 */
#include "assembler.h"

namespace {

bool isValueKind(std::string_view kind) { return kind == "VS" || kind == "VC" || kind == "VH" || kind == "VD"; }

}  // namespace

std::string encodeDataLine(ToolFrame& frame, const AssemblerState& state, std::string_view statement) {
    std::vector<std::string> parts;
    std::vector<std::string> kinds;
    size_t pos = 0;
    for (;;) {
        size_t comma = statement.find(',', pos);
        std::string part(statement.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
        std::string kind = classifyOperand(part);
        // A line that mixes values with anything else is an instruction, such as start: MOV A,5.
        if (!isValueKind(kind)) return {};
        parts.push_back(std::move(part));
        kinds.push_back(std::move(kind));
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    std::string bytes;
    for (size_t i = 0; i < parts.size(); ++i) bytes += operandBytes(frame, state, kinds[i], parts[i]);
    return bytes;
}
