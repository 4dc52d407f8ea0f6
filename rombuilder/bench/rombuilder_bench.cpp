// Time of a whole control ROM build from a complete 256-opcode source (six images, about
// 400 KB) and of a digit ROM build, with real files in a temporary folder.
#include "rombuilder.h"

#include "text_format.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>

namespace {

// With no stream buffer, every write only sets badbit and is dropped, so the console costs almost
// nothing in the timings.
std::ostream& discard() {
    static std::ostream stream(nullptr);
    return stream;
}

std::filesystem::path benchFolder() {
    // The folder is created once, on the first call; later calls return the same path.
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "trelvan-bench";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// Every opcode with six micro-steps, one of them split on ZF.
std::string completeSource() {
    // The heading has no hex opcode column, so the reader skips it as a record that is not a
    // microcode line.
    std::string source = "; benchmark microcode\n";
    // Columns: opcode as two hex digits, step, three flag columns, a name, then one column per
    // nibble; six nibbles give the three control bytes.
    auto line = [&](int op, int step, const char* flags, const char* nibbles) {
        source += hex2(op) + "\t" + std::to_string(step) + "\t" + flags + "\tstep";
        for (const char* n = nibbles; *n; ++n) source += std::string("\t") + *n;
        source += "\n";
    };
    // Steps 6 to 15 of each opcode are filled with default words once the next opcode's step 0
    // line is read.
    for (int op = 0; op < 256; ++op) {
        line(op, 0, "*\t*\t*", "280000");
        line(op, 1, "*\t*\t*", "460000");
        // Pattern "*0*" makes two lines: this one serves ZF=0 and the next serves ZF=1.
        line(op, 2, "*\t0\t*", "280000");
        line(op, 2, "*\t*\t*", "4A0000");
        line(op, 3, "*\t*\t*", "028000");
        line(op, 4, "*\t*\t*", "000000");
        line(op, 5, "*\t*\t*", "000000");
    }
    return source;
}

void BM_ControlRoms(benchmark::State& state) {
    const std::filesystem::path source = benchFolder() / "Bench.vk";
    // Written once, outside the timed loop; the temporary stream is closed at the end of this
    // statement.
    std::ofstream(source, std::ios::binary) << completeSource();
    for (auto _ : state) {
        // A fresh builder each iteration, since it holds the run's state, such as sourceEnded,
        // fillBlock and wordsWritten.
        auto rb = std::make_unique<RomBuilder>();
        rb->console = &discard();
        if (generateMicrocodeRoms(*rb, source.string()) != kToolSuccess) state.SkipWithError("build failed");
    }
}
BENCHMARK(BM_ControlRoms)->Unit(benchmark::kMillisecond);

void BM_DigitRom(benchmark::State& state) {
    const std::string output = (benchFolder() / "Digits").string();
    for (auto _ : state) {
        auto rb = std::make_unique<RomBuilder>();
        rb->console = &discard();
        if (generateDigitRom(*rb, output) != kToolSuccess) state.SkipWithError("build failed");
    }
}
BENCHMARK(BM_DigitRom)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
