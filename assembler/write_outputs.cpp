/*
 * Writes an assembled program as a RAM text image, a binary file and a listing, and uploads the
 * code bytes when a port name is set. The listing goes to the console and the listing file first.
 * A recorded assembly error then ends the run with failure. Otherwise code bytes go out address by
 * address, and any file failure recorded on the way turns the result into failure.
 */
#include "assembler.h"

#include "serial_link.h"
#include "text_format.h"
#include "text_image.h"
#include "tool_files.h"

#include <iostream>

int writeOutputs(ToolFrame& frame, AssemblerState& state, const std::string& baseName) {
    printLine("Writing to: " + baseName + ".ram & " + baseName + ".lst & " + baseName + ".bin");

    ToolFile ram;
    ToolFile bin;
    ToolFile lst;
    ProgrammerLink link;
    const bool upload = !frame.comPort.empty();
    createToolFile(frame, ram, baseName + ".ram");
    createToolFile(frame, bin, baseName + ".bin");
    // The link opens after the image and binary files are created, so a failure to create either
    // ends the tool here, before any byte is sent.
    if (upload) openProgrammerLink(frame, link, 12, 'P');
    writeToolFile(frame, ram, textImageHeader(kRamTextImage));
    createToolFile(frame, lst, baseName + ".lst");

    auto closeAll = [&] {
        closeToolFile(frame, ram);
        closeToolFile(frame, bin);
        closeToolFile(frame, lst);
        if (upload) closeProgrammerLink(link);
    };

    printLine("");
    for (const ListingLine& line : listingLines(state)) {
        printLine(line.console);
        writeToolFile(frame, lst, line.file);
    }
    if (state.errorAddress != -1) {
        printLine(state.errorLine);
        writeToolFile(frame, lst, state.errorLine + "\r\n");
        closeAll();
        return kToolFailure;
    }
    printLine("");
    // The upload takes a tenth of a second per byte: let the listing show before it starts.
    if (upload) std::cout.flush();

    size_t values = 0;
    // Addresses below the start get zero entries and zero bytes but are not uploaded. With start
    // 4, entries 0 to 3 are zero.
    for (int a = 0; a < state.startAddress; ++a) {
        writeToolFile(frame, ram, textImageEntry(kRamTextImage, values++, 0));
        writeToolByte(frame, bin, 0);
    }
    for (int a = state.startAddress; a < state.nextAddress && a < kMemorySize; ++a) {
        const std::string& code = state.codeAt[a];
        if (code.empty()) continue;
        for (char c : code) {
            uint8_t byte = static_cast<uint8_t>(c);
            writeToolFile(frame, ram, textImageEntry(kRamTextImage, values++, byte));
            if (upload) {
                sendUploadUnit(frame, link, byte, byte, byte);
                pauseAfterUnit(link);
            }
        }
        writeToolFile(frame, bin, code);
    }
    closeAll();

    // Checked after closing, so a failure recorded by any file operation during the run also fails
    // it.
    if (frame.lastError != 0) {
        printLine("ERROR: " + frame.lastErrorWhat);
        return kToolFailure;
    }
    printLine(upload ? "SUCCESS: Program compiled & written to " + frame.comPort : "SUCCESS: Program compiled");
    return kToolSuccess;
}
