#include "assembler.h"

#include "tool_frame.h"

int quarnelMain(const std::vector<std::string>& args) {
    startUp();
    printLine("QNL Velkor Assembler Compiler");
    ToolFrame frame;
    readToolArguments(frame, args, [](const std::string&) {});
    endTool(kToolSuccess);
}
