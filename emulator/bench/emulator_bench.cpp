// clockTick on a running program, and the run loop on a real clock at the top rate and at rate 2,
// with the share of one processor that the loop used.
#include "emulator.h"
#include "host.h"
#include "key_queue.h"
#include "machine_fixture.h"
#include "panel.h"
#include "screen.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

using namespace sig;

// An endless loop: load, add, output, jump back; every block fetches first.
void writeRunningProgram(Emulator& emu) {
    for (int op = 0; op <= 4; ++op) {
        setStep(emu, op, 0, CO | MI);
        setStep(emu, op, 1, RO | II | CE);
    }
    for (int op : {1, 2}) {
        setStep(emu, op, 2, CO | MI);
        setStep(emu, op, 3, RO | MI | CE);
    }
    setStep(emu, 1, 4, RO | AI);
    setStep(emu, 2, 4, RO | BI);
    setStep(emu, 2, 5, kAdd | EO | AI);
    setStep(emu, 3, 2, AO | OI);
    setStep(emu, 4, 2, CO | MI);
    setStep(emu, 4, 3, RO | J);
    const uint8_t program[] = {1, 0x10, 2, 0x11, 3, 4, 0x02};
    std::copy(std::begin(program), std::end(program), emu.ram.begin());
    emu.ram[0x11] = 1;
}

void BM_ClockTick(benchmark::State& state) {
    auto emu = std::make_unique<Emulator>();
    writeRunningProgram(*emu);
    resetMachine(*emu);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) clockTick(*emu);
        benchmark::DoNotOptimize(emu->cpu);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ClockTick);

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The real clock and key queue, a real screen, and a close request after the measured time.
struct TimedHost final : EmulatorHost {
    KeyQueue keys;
    Screen paintedScreen;
    double endMs = 0;
    long passes = 0;
    void waitForWindow() override {}
    void setIcon() override {}
    bool pollKey(std::string& key) override {
        ++passes;
        return popKey(keys, key);
    }
    bool waitKey(std::string& key) override { return popKey(keys, key); }
    bool closeRequested() override { return realPaceClock().nowMs() >= endMs; }
    void setTitle(const std::string&) override {}
    void setPosition(int, int) override {}
    void desktopSize(int& width, int& height) override {
        width = 1280;
        height = 1024;
    }
    Screen& screen() override { return paintedScreen; }
    PaceClock& clock() override { return realPaceClock(); }
};

void BM_RunLoop(benchmark::State& state) {
    const uint32_t rate = static_cast<uint32_t>(state.range(0));
    const double seconds = 5;
    for (auto _ : state) {
        auto emu = std::make_unique<Emulator>();
        TimedHost host;
        emu->host = &host;
        writeRunningProgram(*emu);
        emu->clockRate = rate;
        emu->panel.autoClock = true;
        emu->panel.resetRequest = true;
        setupPanel(*emu);
        drawPanel(*emu);  // the glyphs' first rendering is start-up work, not the loop's
        const double startCpu = cpuSeconds();
        const double startMs = realPaceClock().nowMs();
        host.endMs = startMs + seconds * 1000;
        runLoop(*emu);
        const double wallSeconds = (realPaceClock().nowMs() - startMs) / 1000;
        state.counters["passes_per_s"] = static_cast<double>(host.passes) / wallSeconds;
        state.counters["share_of_rate"] = static_cast<double>(host.passes) / wallSeconds / rate;
        state.counters["cpu_share"] = (cpuSeconds() - startCpu) / wallSeconds;
    }
}
BENCHMARK(BM_RunLoop)->Arg(1048576)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
