// Feeds arbitrary bytes to the microcode reader and the address walk, with the images going to
// /dev/null: no crash, no hang, no read outside a buffer, and a walk that completes has written
// exactly one word per control ROM address.
#include "rombuilder.h"

#include <cstdlib>
#include <memory>
#include <ostream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostream discard(nullptr);
    auto rb = std::make_unique<RomBuilder>();
    rb->console = &discard;
    rb->source.open = true;
    rb->source.data.assign(reinterpret_cast<const char*>(data), size);
    for (auto* files : {&rb->romText, &rb->romRaw}) {
        for (ToolFile& file : *files) createToolFile(rb->frame, file, "/dev/null");
    }
    const bool complete = walkControlRoms(*rb);
    if (rb->wordsWritten > kControlRomSize || rb->fillBlock.size() > 3u * kWordsPerOpcode) std::abort();
    if (complete && rb->wordsWritten != kControlRomSize) std::abort();
    for (auto* files : {&rb->romText, &rb->romRaw}) {
        for (ToolFile& file : *files) closeToolFile(rb->frame, file);
    }
    return 0;
}
