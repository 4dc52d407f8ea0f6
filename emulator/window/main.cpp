// velkor: the emulator. The logic runs on the main thread; the window and the frame copier on
// threads of their own.
#include "emulator.h"
#include "window_host.h"
#include "window_state.h"
#include "x11_window.h"

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    // Both are checked before any window opens, so that a missing font or display gives a
    // message rather than an unreadable window or FreeGLUT's exit from its own thread.
    std::string problem;
    const std::string fontFile = findFontFile();
    if (!checkFontFile(fontFile, problem) || !checkX11Display(problem)) {
        std::fprintf(stderr, "velkor: %s\n", problem.c_str());
        return 1;
    }

    auto state = std::make_unique<WindowState>();
    state->screen.fontFile = fontFile;
    std::thread(runGlutWindow, std::ref(*state), 1, argv).detach();
    std::thread(runFrameThread, std::ref(*state)).detach();

    WindowHost host(*state);
    const int status = emulatorMain(std::vector<std::string>(argv + 1, argv + argc), host);
    // The window's threads are still running: end without tearing FreeGLUT down under them.
    std::fflush(nullptr);
    _exit(status);
}
