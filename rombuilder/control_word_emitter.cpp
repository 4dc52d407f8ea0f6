/*
 * Sends control words to every output: each three-byte word puts byte k into text image k and raw
 * image k, counts one in wordsWritten and, while a COM port is set, goes out as one paced upload
 * unit.
 */
#include "rombuilder.h"

#include "text_image.h"

void emitControlWords(RomBuilder& rb, std::string_view words) {
    static constexpr char kAllZeroWord[3] = {0, 0, 0};
    // Only an argument that is exactly one all-zero word becomes defaultWord; a longer run such as
    // fillBlock is passed on unchanged.
    if (words == std::string_view(kAllZeroWord, 3)) words = rb.defaultWord;
    // Absent opcodes copy opcode 00's block as written, so it must hold the replaced words.
    if (rb.curOpcode == 0) rb.fillBlock.append(words);

    const bool upload = !rb.frame.comPort.empty();
    for (size_t at = 0; at + 3 <= words.size(); at += 3) {
        const uint8_t word[3] = {static_cast<uint8_t>(words[at]), static_cast<uint8_t>(words[at + 1]),
                                 static_cast<uint8_t>(words[at + 2])};
        if (upload) paceUpload(rb.link);
        for (int k = 0; k < 3; ++k) {
            writeToolFile(rb.frame, rb.romText[k], textImageEntry(kControlRomTextImage, rb.valuesOnLine, word[k]));
        }
        // One column counter serves all three text images, because they receive their entries at
        // the same positions.
        rb.valuesOnLine = (rb.valuesOnLine + 1) % static_cast<int>(kControlRomTextImage.perLine);
        for (int k = 0; k < 3; ++k) writeToolByte(rb.frame, rb.romRaw[k], word[k]);
        ++rb.wordsWritten;
        if (upload) sendUploadUnit(rb.frame, rb.link, word[0], word[1], word[2]);
    }
}
