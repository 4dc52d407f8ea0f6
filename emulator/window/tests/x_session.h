// A private X server (Xvfb) for window tests, the real velkor started on it, and the Xlib
// look-ups the tests need. Xlib's headers stay inside x_session.cpp.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace xsession {

// Starts Xvfb on a free display (1280 x 1024, 24 bits); problem says why when it cannot.
struct XvfbServer {
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    bool running() const { return display_ != nullptr; }

    std::string name;  // ":N"
    std::string problem;
    int pid = -1;
    void* display_ = nullptr;  // the test's own connection
};

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// The top-level windows' ids whose title contains text.
std::vector<unsigned long> windowsTitled(XvfbServer& server, const std::string& text);
std::string windowTitle(XvfbServer& server, unsigned long window);
Geometry windowGeometry(XvfbServer& server, unsigned long window);
// The _NET_WM_ICON property as its 32-bit values.
std::vector<unsigned long> windowIcon(XvfbServer& server, unsigned long window);
// What a window manager sends when the user closes the window.
void sendDeleteWindow(XvfbServer& server, unsigned long window);
// The window's pixels as 0xRRGGBB, row by row; none, with size 0 x 0, when X gives no image.
std::vector<uint32_t> windowPixels(XvfbServer& server, unsigned long window, Geometry& size);

// A program running in the background, its output in files; killed if still running at the end.
struct Background {
    Background(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& cwd,
               const std::map<std::string, std::string>& env);
    ~Background();
    // The exit status, or -1 when it is still running after timeout.
    int waitForExit(std::chrono::milliseconds timeout);
    std::string errorText() const;

    int pid = -1;
    int status = -1;
    std::filesystem::path errFile;
};

// Polls until check is true or timeout passes; gives the last result.
bool eventually(const std::function<bool()>& check, std::chrono::milliseconds timeout);
// The full path of a program found on PATH, empty when there is none.
std::string findOnPath(const std::string& program);

}  // namespace xsession
