// File access of the console tools under the error trap: a failure is recorded in the frame
// and the run goes on; a file whose opening failed stays closed and every later access fails
// the same way. Output is buffered, but every end of the run (endTool, an interrupt) writes
// each file out exactly as far as the run had written it.
#pragma once

#include "tool_frame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct ToolFile {
    std::string path;
    int fd = -1;
    bool failed = false;  // opening or a write failed
    size_t used = 0;
    std::array<char, 16384> buffer{};

    ToolFile() = default;
    // A file that goes away while open is written out and closed, so that the table of open
    // files that the ends flush never points at a file that is gone.
    ~ToolFile();
    ToolFile(const ToolFile&) = delete;
    ToolFile& operator=(const ToolFile&) = delete;
};

// Creates or truncates the file. On failure the file stays closed and a failure is recorded.
bool createToolFile(ToolFrame& frame, ToolFile& file, const std::string& path);
void writeToolFile(ToolFrame& frame, ToolFile& file, std::string_view bytes);
void writeToolByte(ToolFrame& frame, ToolFile& file, uint8_t byte);
void closeToolFile(ToolFrame& frame, ToolFile& file);
bool isOpen(const ToolFile& file);

// Writes out every open tool file's buffer; used by endTool and the interrupt handler.
void flushAllToolFiles();
// Writes out every open tool file's buffer, recording a failed write, so that a step that asks
// whether anything has failed also sees writes that were still buffered.
void flushToolFiles(ToolFrame& frame);
void installToolFileSignalFlush();

struct ToolInput {
    std::string path;
    bool open = false;
    std::string data;
    size_t pos = 0;
};

// Opens a file for reading; on failure it stays closed and a failure is recorded.
bool openToolInput(ToolFrame& frame, ToolInput& input, const std::string& path);
bool atEnd(const ToolInput& input);
// The next byte, or -1 at the end. Reading a file that is not open records a failure.
int readToolByte(ToolFrame& frame, ToolInput& input);
void closeToolInput(ToolInput& input);

// True for an existing regular file (a folder does not count).
bool fileExists(const std::string& path);
