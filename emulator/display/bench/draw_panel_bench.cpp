// drawPanel on the in-memory screen with glyphs cached: the top clock rate redraws it every
// 32769th tick, so it must stay well below 50 microseconds.
#include "emulator.h"
#include "host.h"
#include "panel.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct NoTimeClock final : PaceClock {
    double nowMs() override { return 0; }
    void sleepMs(int) override {}
};

struct BenchHost final : EmulatorHost {
    Screen screenImage;
    NoTimeClock noTime;
    void waitForWindow() override {}
    void setIcon() override {}
    bool pollKey(std::string&) override { return false; }
    bool waitKey(std::string&) override { return false; }
    bool closeRequested() override { return false; }
    void setTitle(const std::string&) override {}
    void setPosition(int, int) override {}
    void desktopSize(int& width, int& height) override { width = 1280, height = 1024; }
    Screen& screen() override { return screenImage; }
    PaceClock& clock() override { return noTime; }
};

void BM_drawPanel(benchmark::State& state) {
    BenchHost host;
    host.screenImage.fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    auto emu = std::make_unique<Emulator>();
    emu->host = &host;
    emu->titlePrefix = "Velkor ";
    setupPanel(*emu);
    emu->signals.signalText = "CO MI ";
    uint8_t tick = 0;
    for (auto _ : state) {
        // Changing values and levels, as a running machine gives them.
        emu->clockLevel = (tick & 1) != 0;
        emu->cpu.PC = tick;
        emu->cpu.BUS = static_cast<uint8_t>(tick * 7);
        emu->cpu.A = static_cast<uint8_t>(tick * 3);
        emu->cpu.step = static_cast<uint8_t>(tick % 6);
        emu->signals.CO = emu->signals.MI = emu->clockLevel;
        drawPanel(*emu);
        benchmark::ClobberMemory();
        ++tick;
    }
}
BENCHMARK(BM_drawPanel);

}  // namespace

BENCHMARK_MAIN();
