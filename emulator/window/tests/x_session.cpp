/*
 * Runs a private Xvfb server for window tests, starts programs in the background with their output
 * in files, and looks up windows through Xlib. XvfbServer picks a display number, forks Xvfb and
 * polls until its own connection opens. The look-up functions all use that connection through dpy.
 * Background forks and execs a program in a given directory, waitForExit polls for its status, and
 * the destructor kills a child that has not been reaped. The error handler installed by the
 * server's constructor ignores X errors, so a failed look-up returns an empty result instead of
 * ending the process.
 */
#include "x_session.h"

#include "test_support.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

// execve takes the environment explicitly; passing environ hands on the variables that the child
// set with setenv.
extern char** environ;

namespace xsession {

namespace {

// display_ is kept as void* so the header needs no Xlib; it is cast back here.
Display* dpy(XvfbServer& server) { return static_cast<Display*>(server.display_); }

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

// Splits PATH at colons and returns the first executable candidate, treating an empty entry as the
// current directory. For PATH "a::b" it tries a/prog, ./prog and b/prog. When PATH is unset,
// /usr/bin:/bin is used.
std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // Using <= lets a trailing colon yield a final empty entry: for "a:", start becomes 2, the
    // substring is empty and "." is tried.
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

// Checks every 20 ms. After the deadline it checks once more, so a condition that became true
// during the last sleep still counts.
bool eventually(const std::function<bool()>& check, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (check()) return true;
        if (std::chrono::steady_clock::now() > end) return check();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

XvfbServer::XvfbServer() {
    const std::string xvfb = findOnPath("Xvfb");
    if (xvfb.empty()) {
        problem = "Xvfb is not installed";
        return;
    }
    XSetErrorHandler(ignoreXErrors);
    // Display numbers from the pid spread parallel test processes; a taken one is skipped.
    for (int attempt = 0; attempt < 40 && !display_; ++attempt) {
        // Gives numbers 200 to 899, stepping by 7 per attempt. For example, pid 1000 tries 500,
        // then 507, then 514.
        const int number = 200 + (getpid() + attempt * 7) % 700;
        // A lock file or a socket means another server holds that display.
        if (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock") ||
            std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)))
            continue;
        const std::string display = ":" + std::to_string(number);
        const pid_t child = fork();
        if (child < 0) break;
        if (child == 0) {
            // In the child, Xvfb's output goes to /dev/null. If exec fails, _exit(127) ends the
            // child without running the parent's exit handlers.
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 1), dup2(null, 2);
            execl(xvfb.c_str(), "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        bool exited = false;
        // Ends early, with exited set, when the child has already died (its status is reaped
        // here). Otherwise it keeps trying to connect for up to 5 seconds.
        eventually(
            [&] {
                int status = 0;
                if (waitpid(child, &status, WNOHANG) == child) return exited = true;
                display_ = XOpenDisplay(display.c_str());
                return display_ != nullptr;
            },
            std::chrono::seconds(5));
        if (display_) {
            pid = child;
            name = display;
        } else if (!exited) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    // problem stays empty on success; if Xvfb was missing, the earlier message is kept.
    if (!display_ && problem.empty()) problem = "Xvfb did not start on any free display";
}

// The test's connection is closed before the server is told to stop, then the server is reaped.
XvfbServer::~XvfbServer() {
    if (display_) XCloseDisplay(dpy(*this));
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

// Empty when the window has no name or the call fails; Xlib's string is freed either way.
std::string windowTitle(XvfbServer& server, unsigned long window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(dpy(server), window, &name) && name) title = name;
    if (name) XFree(name);
    return title;
}

// Only the root window's direct children are checked.
std::vector<unsigned long> windowsTitled(XvfbServer& server, const std::string& text) {
    Display* display = dpy(server);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<unsigned long> found;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count; ++i)
        if (windowTitle(server, children[i]).find(text) != std::string::npos) found.push_back(children[i]);
    if (children) XFree(children);
    return found;
}

Geometry windowGeometry(XvfbServer& server, unsigned long window) {
    Display* display = dpy(server);
    XWindowAttributes attributes{};
    Geometry geometry;
    if (!XGetWindowAttributes(display, window, &attributes)) return geometry;
    Window child = 0;
    // The position is the window's origin translated to root coordinates; if the attributes cannot
    // be read, all four values stay 0.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &geometry.x, &geometry.y, &child);
    geometry.width = attributes.width;
    geometry.height = attributes.height;
    return geometry;
}

std::vector<unsigned long> windowIcon(XvfbServer& server, unsigned long window) {
    Display* display = dpy(server);
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // Asks for up to 1 << 20 values. Xlib hands back format-32 data as an array of long, so items
    // counts unsigned longs here, not bytes.
    if (XGetWindowProperty(display, window, icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data && format == 32) {
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + items);
    }
    if (data) XFree(data);
    return values;
}

// Builds a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW and sends it to the window itself
// with no event mask, so it reaches the client that owns the window. XFlush sends it at once.
void sendDeleteWindow(XvfbServer& server, unsigned long window) {
    Display* display = dpy(server);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

std::vector<uint32_t> windowPixels(XvfbServer& server, unsigned long window, Geometry& size) {
    size = windowGeometry(server, window);
    std::vector<uint32_t> pixels;
    // With a zero or negative size there is nothing to read, and pixels stay empty.
    if (size.width <= 0 || size.height <= 0) return pixels;
    XImage* image = XGetImage(dpy(server), window, 0, 0, size.width, size.height, AllPlanes, ZPixmap);
    if (!image) {
        // A window that lies partly off the screen has no image; callers index by size.
        size.width = size.height = 0;
        return pixels;
    }
    pixels.reserve(static_cast<size_t>(size.width) * size.height);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return pixels;
}

Background::Background(const std::string& program, const std::vector<std::string>& args,
                       const std::filesystem::path& cwd, const std::map<std::string, std::string>& env)
    : errFile(cwd / "stderr.txt") {
    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        // In the child, a failed chdir or exec ends with status 127, which waitForExit then
        // reports like any other exit code.
        if (chdir(cwd.c_str()) != 0) _exit(127);
        const int out = open((cwd / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1), dup2(err, 2);
        // Entries in env override inherited variables of the same name.
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execve(program.c_str(), argv.data(), environ);
        _exit(127);
    }
    // If fork failed, pid stays -1 and waitForExit returns -1 at once.
    pid = child;
}

Background::~Background() {
    // status < 0 means the child was never reaped, so it may still be running.
    if (pid > 0 && status < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

int Background::waitForExit(std::chrono::milliseconds timeout) {
    // Once reaped, the status is kept and returned again without waiting.
    if (status >= 0 || pid <= 0) return status;
    eventually(
        [&] {
            int raw = 0;
            if (waitpid(pid, &raw, WNOHANG) != pid) return false;
            // A normal exit gives its code; a signal gives 128 plus its number, so SIGKILL (9)
            // gives 137. If the timeout passes first, status stays -1.
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return true;
        },
        timeout);
    return status;
}

std::string Background::errorText() const { return testsupport::readFile(errFile); }

}  // namespace xsession
