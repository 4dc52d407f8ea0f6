// The frame shared by the two console tools (trelvan and quarnel): how a run
// starts, reads its command line, names its files, traps failures and ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ToolFrame {
    std::string comPort;        // port named by the port switch, upper case, at most 4 chars
    int16_t lastError = 0;      // nonzero once any trapped operation has failed; never reset
    std::string lastErrorWhat;  // what the first recorded failure was, for the error line
    std::string fileArg;        // last argument accepted as a file name
    bool trapArmed = false;
};

// Exit status of a run: a completed job ends with kToolSuccess, every end after an error with kToolFailure.
inline constexpr int kToolSuccess = 0;
inline constexpr int kToolFailure = 1;

// The 48 characters a file argument may begin with (compared in lower case).
inline constexpr std::string_view kFileNameStartChars = "abcdefghijklmnopqrstuvwxyz0123456789!@#$%()-_`'.";

// Makes the start directory the working directory and sends console text to standard output.
void startUp();

// Reads the arguments in order (argv[1..] as the platform split them). Switches other than the
// port switch, the empty argument included, go to switchHandler with the trimmed argument.
void readToolArguments(ToolFrame& frame, const std::vector<std::string>& args,
                       const std::function<void(const std::string& arg)>& switchHandler);

struct SourceNames {
    std::string sourceFile;
    std::string baseName;
};
SourceNames deriveSourceNames(std::string_view name, std::string_view defaultExtension);
std::string baseNameOf(std::string_view name);

// Only blanks are cut; a TAB stays.
std::string trimBlanks(std::string_view text);

void armErrorTrap(ToolFrame& frame);

// Records a failure of a trapped operation. The first failure's description is kept for the
// error line; lastError takes the newest number.
void recordFailure(ToolFrame& frame, int errorNumber, std::string what);

// Prints one console line (the text and a line break) on standard output.
void printLine(std::string_view text);

// Ends the process at once: every open tool file is flushed as far as written and closed.
[[noreturn]] void endTool(int status);
