#pragma once

#include <string>
#include <vector>

int quarnelMain(const std::vector<std::string>& args);
