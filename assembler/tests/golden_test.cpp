// Runs the real quarnel on every golden case and compares its console output, exit status and
// files byte for byte. A case is a folder under golden/:
//   args           the arguments, one per line (an empty line is an empty argument)
//   in/            files copied into a fresh working folder before the run
//   expect/stdout  the console output; expect/status the exit status
//   expect/<file>  every file the run must leave besides those of in/, with its exact bytes
// QUARNEL_GOLDEN_UPDATE=1 rewrites expect/ from the actual run, for review with git diff.
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

const fs::path kGoldenDir = QUARNEL_GOLDEN_DIR;

std::vector<std::string> goldenCases() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kGoldenDir)) {
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> readArgs(const fs::path& file) {
    std::vector<std::string> args;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) args.push_back(line);
    return args;
}

std::set<std::string> filesIn(const fs::path& dir) {
    std::set<std::string> names;
    if (!fs::exists(dir)) return names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) names.insert(fs::relative(entry.path(), dir).generic_string());
    }
    return names;
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, MatchesExpectedOutput) {
    const fs::path caseDir = kGoldenDir / GetParam();
    const fs::path expectDir = caseDir / "expect";
    TempDir work;
    if (fs::exists(caseDir / "in")) fs::copy(caseDir / "in", work.path, fs::copy_options::recursive);
    const std::set<std::string> inputs = filesIn(work.path);

    RunResult run = runProgram(toolPath("quarnel"), readArgs(caseDir / "args"), work.path);

    std::set<std::string> produced;
    for (const std::string& name : filesIn(work.path)) {
        if (!inputs.count(name) || readFile(work / name) != readFile(caseDir / "in" / name)) produced.insert(name);
    }

    if (std::getenv("QUARNEL_GOLDEN_UPDATE") != nullptr) {
        fs::remove_all(expectDir);
        fs::create_directories(expectDir);
        writeFile(expectDir / "stdout", run.out);
        writeFile(expectDir / "status", std::to_string(run.status) + "\n");
        for (const std::string& name : produced) {
            fs::create_directories((expectDir / name).parent_path());
            fs::copy_file(work / name, expectDir / name);
        }
        return;
    }

    EXPECT_EQ(run.out, readFile(expectDir / "stdout"));
    EXPECT_EQ(std::to_string(run.status) + "\n", readFile(expectDir / "status"));
    std::set<std::string> expected = filesIn(expectDir);
    expected.erase("stdout");
    expected.erase("status");
    EXPECT_EQ(produced, expected);
    for (const std::string& name : expected) {
        if (produced.count(name)) {
            EXPECT_EQ(readFile(work / name), readFile(expectDir / name)) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(goldenCases()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
