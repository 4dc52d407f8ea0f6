/*
 * Prints the banner, reads the arguments and ends the run successfully without generating
 * anything.
 */
#include "rombuilder.h"

#include "tool_frame.h"

int trelvanMain(const std::vector<std::string>& args) {
    startUp();
    printLine("Trelvan for Velkor");
    ToolFrame frame;
    readToolArguments(frame, args, [](const std::string&) {});
    endTool(kToolSuccess);
}
