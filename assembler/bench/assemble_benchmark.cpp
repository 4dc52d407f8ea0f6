// Assembling a program of 250 bytes with 60 labels, listing included; the target is under
// 2 ms of process time.
//   AssembleInProcess: pass 1, fix-up pass, listing lines and program image in this process.
//   QuarnelProcess: the real quarnel run on the program in a temporary folder, console output
//     to /dev/null; the time is the child's user + system time (process_ms).
//   EmptyProcess: /bin/true started the same way: what starting any process costs here.
// Run: build/NAME/bin/quarnel_bench
#include "assembler.h"
#include "test_support.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// 125 two-byte statements, 60 of them labelled, referring to labels before and after them.
std::string benchmarkProgram() {
    std::string source = "; benchmark program\n";
    for (int i = 0; i < 125; ++i) {
        if (i < 60) source += "label" + std::to_string(i) + ":\n";
        switch (i % 5) {
            case 0: source += "    JMP label" + std::to_string((i * 7) % 60) + "    ; jump\n"; break;
            case 1: source += "    MOV A,[label" + std::to_string((i * 3) % 60) + "]\n"; break;
            case 2: source += "    ADD A,0FH\n"; break;
            case 3: source += "    JZ label" + std::to_string((i + 11) % 60) + "\n"; break;
            default: source += "    MOV B,'x'\n"; break;
        }
    }
    return source;
}

void AssembleInProcess(benchmark::State& state) {
    const std::string source = benchmarkProgram();
    auto assembler = std::make_unique<AssemblerState>();
    for (auto _ : state) {
        ToolFrame frame;
        prepareAssembly(*assembler, 0);
        assembleText(frame, *assembler, source);
        fixUpPass(frame, *assembler);
        std::vector<ListingLine> lines = listingLines(*assembler);
        std::string image = programImage(*assembler);
        benchmark::DoNotOptimize(lines);
        if (image.size() != 250) throw std::runtime_error("the program is not 250 bytes");
    }
}
BENCHMARK(AssembleInProcess)->Unit(benchmark::kMicrosecond);

double childProcessMs(const std::string& program, const std::string& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string dir = folder;
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("prog"), nullptr};
    // The tool resolves its names against its working folder.
    std::string cwd = get_current_dir_name();
    if (chdir(dir.c_str()) != 0) throw std::runtime_error("chdir");
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    if (chdir(cwd.c_str()) != 0) throw std::runtime_error("chdir");
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("spawn");
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("quarnel failed");
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

void QuarnelProcess(benchmark::State& state) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "prog.asm", benchmarkProgram());
    const std::string program = testsupport::toolPath("quarnel");
    double totalMs = 0;
    for (auto _ : state) {
        double ms = childProcessMs(program, dir.path.string());
        totalMs += ms;
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["process_ms"] = totalMs / static_cast<double>(state.iterations());
}
BENCHMARK(QuarnelProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The same start of a process that does nothing, for comparison.
void EmptyProcess(benchmark::State& state) {
    testsupport::TempDir dir;
    double totalMs = 0;
    for (auto _ : state) {
        double ms = childProcessMs("/bin/true", dir.path.string());
        totalMs += ms;
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["process_ms"] = totalMs / static_cast<double>(state.iterations());
}
BENCHMARK(EmptyProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
