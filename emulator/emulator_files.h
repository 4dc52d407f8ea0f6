// File helpers shared by the program image and the control ROM loaders.
#pragma once

#include "emulator.h"

#include <cstddef>
#include <cstdint>
#include <string>

// name resolved in the program folder (absolute names stay as they are).
std::string resolveInProgramFolder(const Emulator& emu, const std::string& name);

// Reads up to limit bytes from the start of the file into bytes; the count read, or -1 with
// errno set.
long readFileStart(const std::string& path, uint8_t* bytes, size_t limit);
