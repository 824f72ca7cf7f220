// Starts a program on an X display and prints, in milliseconds from the start, when its window of
// a given title was mapped and, with --ping, when that window's event loop answered a
// _NET_WM_PING; then the program's resident memory at the mapping, and ends it.
//   startup_probe [--ping] TITLE-PREFIX PROGRAM [ARG ...]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

std::string TitleOf(Display* d, Window w) {
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False, utf8, &type, &format,
                           &count, &after, &data) == Success && data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(d, w, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Waits for the next event up to the deadline; false when none came.
bool NextEvent(Display* d, XEvent& e, Clock::time_point deadline) {
    while (!XPending(d)) {
        if (Clock::now() > deadline) return false;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(d), &fds);
        timeval tv{0, 2000};
        select(ConnectionNumber(d) + 1, &fds, nullptr, nullptr, &tv);
    }
    XNextEvent(d, &e);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int a = 1;
    const bool ping = a < argc && std::strcmp(argv[a], "--ping") == 0;
    if (ping) ++a;
    if (argc - a < 2) {
        std::fprintf(stderr, "usage: startup_probe [--ping] TITLE-PREFIX PROGRAM [ARG ...]\n");
        return 2;
    }
    const std::string prefix = argv[a++];
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask | StructureNotifyMask);  // the ping's answer comes as the latter
    XSync(d, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(d));
        execv(argv[a], argv + a);
        _exit(127);
    }
    const Clock::time_point deadline = start + std::chrono::seconds(120);
    double mapped = -1, answered = -1;
    long rss = -1;
    Window window = 0;
    XEvent e;
    // A window may get its title after its first mapping: each mapped window is kept with the
    // time of its first mapping and looked at again until one carries the title.
    std::vector<std::pair<Window, double>> seen;
    while (mapped < 0 && Clock::now() < deadline) {
        if (NextEvent(d, e, Clock::now() + std::chrono::milliseconds(5)) && e.type == MapNotify &&
            !e.xmap.override_redirect) {
            bool known = false;
            for (const auto& s : seen) known = known || s.first == e.xmap.window;
            if (!known) seen.emplace_back(e.xmap.window, Ms(start));
        }
        for (const auto& [w, at] : seen) {
            if (TitleOf(d, w).rfind(prefix, 0) != 0) continue;
            mapped = at;
            rss = ResidentKb(pid);
            window = w;
            break;
        }
    }
    if (mapped >= 0 && ping) {
        const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
        const Atom pingAtom = XInternAtom(d, "_NET_WM_PING", False);
        XEvent msg{};
        msg.xclient.type = ClientMessage;
        msg.xclient.window = window;
        msg.xclient.message_type = protocols;
        msg.xclient.format = 32;
        msg.xclient.data.l[0] = static_cast<long>(pingAtom);
        msg.xclient.data.l[1] = 4242;  // the "time" the answer carries back
        msg.xclient.data.l[2] = static_cast<long>(window);
        XSendEvent(d, window, False, NoEventMask, &msg);
        XFlush(d);
        while (NextEvent(d, e, deadline)) {
            if (e.type == ClientMessage && e.xclient.message_type == protocols &&
                static_cast<Atom>(e.xclient.data.l[0]) == pingAtom && e.xclient.data.l[1] == 4242) {
                answered = Ms(start);
                break;
            }
        }
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    XCloseDisplay(d);
    if (mapped < 0 || (ping && answered < 0)) {
        std::fprintf(stderr, "startup_probe: no window titled \"%s...\" %s\n", prefix.c_str(),
                     mapped < 0 ? "was mapped" : "answered");
        return 1;
    }
    std::printf("mapped_ms %.1f rss_kb %ld", mapped, rss);
    if (ping) std::printf(" answered_ms %.1f", answered);
    std::printf("\n");
    return 0;
}
