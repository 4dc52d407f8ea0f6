/*
 * Passes the arguments, without the program name, to romBuilderMain, which ends the process.
 */
#include "rombuilder.h"

int main(int argc, char** argv) { romBuilderMain(std::vector<std::string>(argv + 1, argv + argc)); }
