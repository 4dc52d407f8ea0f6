/*
 * Passes the command-line arguments, without the program name, to assemblerMain.
 */
#include "assembler.h"

int main(int argc, char** argv) { assemblerMain(std::vector<std::string>(argv + 1, argv + argc)); }
