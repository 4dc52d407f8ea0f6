#include "tool_frame.h"

#include "tool_files.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <iostream>

void startUp() {
    // A Linux process already starts in the directory it was started from, so relative names
    // resolve there without a change of directory.
    std::ios::sync_with_stdio(false);
    installToolFileSignalFlush();
}

// Only the space character counts as a blank. Text made only of spaces, or empty text, gives an
// empty string.
std::string trimBlanks(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// The cast to unsigned char keeps a negative char out of tolower and toupper, where it would be
// undefined.
static char lowerAscii(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
static char upperAscii(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

void readToolArguments(ToolFrame& frame, const std::vector<std::string>& args,
                       const std::function<void(const std::string& arg)>& switchHandler) {
    for (const std::string& raw : args) {
        std::string arg = trimBlanks(raw);
        if (arg.empty() || arg[0] == '-' || arg[0] == '/') {
            // The empty argument fails the size test before arg[1] is read. "-com" alone still
            // counts, as do "/COM12" and "-commit". substr(1, 4) then keeps "COM1" of "/com12" and
            // "COM" of "-com".
            bool isPort = arg.size() >= 4 && lowerAscii(arg[1]) == 'c' && lowerAscii(arg[2]) == 'o' &&
                          lowerAscii(arg[3]) == 'm';
            if (isPort) {
                std::string port = arg.substr(1, 4);
                for (char& c : port) c = upperAscii(c);
                frame.comPort = port;
            } else {
                switchHandler(arg);
            }
            continue;
        }
        // Any other argument is ignored. When several qualify, the last one wins.
        if (kFileNameStartChars.find(lowerAscii(arg[0])) != std::string_view::npos) frame.fileArg = arg;
    }
}

// The default extension is appended as given, so it must bring its own dot. ("prog", ".asm") gives
// {"prog.asm", "prog"}, and "prog.x" gives {"prog.x", "prog"}. The last dot decides.
SourceNames deriveSourceNames(std::string_view name, std::string_view defaultExtension) {
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {std::string(name) + std::string(defaultExtension), std::string(name)};
    return {std::string(name), std::string(name.substr(0, dot))};
}

std::string baseNameOf(std::string_view name) {
    size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

void armErrorTrap(ToolFrame& frame) { frame.trapArmed = true; }

void recordFailure(ToolFrame& frame, int errorNumber, std::string what) {
    if (frame.lastError == 0) frame.lastErrorWhat = std::move(what);
    // A number whose low 16 bits are zero, 0 or 65536, still marks a failure as 1.
    auto number = static_cast<int16_t>(errorNumber);
    frame.lastError = number == 0 ? int16_t{1} : number;
}

void printLine(std::string_view text) {
    std::cout << text << '\n';
}

void endTool(int status) {
    std::cout.flush();
    flushAllToolFiles();
    std::fflush(nullptr);
    // _exit runs no atexit handlers or static destructors, so every buffer is flushed above first:
    // the C++ stream, the tool files, then all C streams.
    _exit(status);
}
