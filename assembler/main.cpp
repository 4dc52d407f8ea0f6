#include "assembler.h"

int main(int argc, char** argv) { return quarnelMain(std::vector<std::string>(argv + 1, argv + argc)); }
