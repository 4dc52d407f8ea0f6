// Pass 1, the fix-up pass and the output texts of one source, in-process. The first byte is
// the start address, the rest the source text.
#include "assembler.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static auto state = std::make_unique<AssemblerState>();
    ToolFrame frame;
    armErrorTrap(frame);
    prepareAssembly(*state, static_cast<int16_t>(data[0]));
    assembleText(frame, *state, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    fixUpPass(frame, *state);
    std::vector<ListingLine> lines = listingLines(*state);
    std::string image = programImage(*state);

    if (image.size() > kMemorySize || state->nextAddress > kMemorySize + 1) std::abort();
    if (state->maxCodeLength > 10 || state->nextAddress < state->startAddress) std::abort();
    for (const ListingLine& line : lines) {
        if (!line.file.ends_with("\r\n") || line.console.find('\n') != std::string::npos) std::abort();
    }
    return 0;
}
