// Upload timing against the pseudo-terminal programmer answering at once:
//   PaceUpload: 1000 units with the ROM builder's pacing; the target is 10.0 s within 1% and
//     under 5% of a processor on the uploading thread (cpu_percent).
//   PauseAfterUnit: n units with the assembler's 0.1 s pause; the target is n x 0.1 s plus the
//     answer times, within 1% (seconds_per_unit).
// Run: build/NAME/bin/serial_link_bench
#include "fake_programmer.h"
#include "serial_link.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>

namespace {

double threadCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

template <typename BetweenUnits>
void runUpload(benchmark::State& state, long units, BetweenUnits between) {
    for (auto _ : state) {
        testsupport::FakeProgrammer device;
        setenv("VELKOR_COM3", device.devicePath().c_str(), 1);
        ToolFrame frame;
        frame.comPort = "COM3";
        armErrorTrap(frame);
        ProgrammerLink link;
        openProgrammerLink(frame, link, 6, 'D');

        double cpuStart = threadCpuSeconds();
        auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < units; ++i) between(link, frame, static_cast<uint8_t>(i));
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double cpu = threadCpuSeconds() - cpuStart;
        closeProgrammerLink(link);

        state.SetIterationTime(seconds);
        state.counters["units"] = static_cast<double>(device.units().size());
        state.counters["seconds"] = seconds;
        state.counters["seconds_per_unit"] = seconds / static_cast<double>(units);
        state.counters["cpu_percent"] = 100.0 * cpu / seconds;
    }
}

void PaceUpload(benchmark::State& state) {
    runUpload(state, state.range(0), [](ProgrammerLink& link, ToolFrame& frame, uint8_t b) {
        paceUpload(link);
        sendUploadUnit(frame, link, b, b, b);
    });
}

void PauseAfterUnit(benchmark::State& state) {
    runUpload(state, state.range(0), [](ProgrammerLink& link, ToolFrame& frame, uint8_t b) {
        sendUploadUnit(frame, link, b, b, b);
        pauseAfterUnit(link);
    });
}

}  // namespace

BENCHMARK(PaceUpload)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(PauseAfterUnit)->Arg(100)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
