#include "rombuilder.h"

int main(int argc, char** argv) { return trelvanMain(std::vector<std::string>(argv + 1, argv + argc)); }
