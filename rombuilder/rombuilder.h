#pragma once

#include <string>
#include <vector>

int trelvanMain(const std::vector<std::string>& args);
