// SPDX-License-Identifier: MIT
// Starts one program on the X display in $DISPLAY and watches it from the X server's side:
// when its top-level window is mapped, when the first drawing lands in the lower half of that
// window (the client area: the menu bar is at the top), how much CPU the process had used by
// then, and its peak resident memory once it has stopped drawing. Prints one line:
//   mapped_ms=... paint_ms=... cpu_ms=... rss_kib=...
// Usage: startup_probe [--settle-ms N] [--timeout-ms N] -- PROGRAM [ARG...]
// Times run from just before exec. Exit status 0 on a measurement, 1 when the program did not
// map or paint a window in time, 2 on a wrong command line.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The CPU time of every thread of the process so far, exited threads included.
double ProcessCpuMs(pid_t pid) {
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0)
        return -1;
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

struct Options {
    int settleMs = 500;
    int timeoutMs = 20000;
    std::vector<char*> command;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (i + 1 >= argc)
            return false;
        if (std::strcmp(argv[i], "--settle-ms") == 0)
            options.settleMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--timeout-ms") == 0)
            options.timeoutMs = std::atoi(argv[++i]);
        else
            return false;
    }
    for (++i; i < argc; ++i)
        options.command.push_back(argv[i]);
    options.command.push_back(nullptr);
    return options.command.size() > 1 && options.settleMs > 0 && options.timeoutMs > 0;
}

struct Watch {
    xcb_window_t window = XCB_NONE;
    int height = 0;
    double mappedMs = -1;
    double paintMs = -1;
    double cpuMs = -1;
    double lastDamageMs = -1;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: startup_probe [--settle-ms N] [--timeout-ms N] -- PROGRAM [ARG...]\n");
        return 2;
    }

    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "startup_probe: cannot connect to the X display\n");
        return 1;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (damage == nullptr || !damage->present) {
        std::fprintf(stderr, "startup_probe: the X server has no DAMAGE extension\n");
        return 1;
    }
    free(xcb_damage_query_version_reply(
        x, xcb_damage_query_version(x, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &rootEvents);
    free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));  // a round trip

    const double startMs = NowMs();
    pid_t pid = 0;
    if (posix_spawn(&pid, options.command[0], nullptr, nullptr, options.command.data(), environ) !=
        0) {
        std::fprintf(stderr, "startup_probe: cannot start %s\n", options.command[0]);
        return 2;
    }

    Watch watch;
    const int fd = xcb_get_file_descriptor(x);
    bool exited = false;
    int status = 0;
    rusage usage{};
    for (;;) {
        const double now = NowMs();
        if (watch.paintMs >= 0 && now - watch.lastDamageMs >= options.settleMs)
            break;
        if (now - startMs >= options.timeoutMs)
            break;
        if (wait4(pid, &status, WNOHANG, &usage) == pid) {
            exited = true;
            break;
        }
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 5);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&free)> owned(event, free);
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                // Watched from creation, so no drawing goes unseen.
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                if (created->parent == root && !created->override_redirect)
                    xcb_damage_create(x, xcb_generate_id(x), created->window,
                                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (watch.window == XCB_NONE && !mapped->override_redirect) {
                    watch.mappedMs = NowMs() - startMs;
                    watch.window = mapped->window;
                    xcb_get_geometry_reply_t* geometry =
                        xcb_get_geometry_reply(x, xcb_get_geometry(x, mapped->window), nullptr);
                    watch.height = geometry != nullptr ? geometry->height : 0;
                    free(geometry);
                }
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
                const auto* drawn = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                if (drawn->drawable != watch.window)
                    continue;
                watch.lastDamageMs = NowMs();
                if (watch.paintMs < 0 && drawn->area.y + drawn->area.height > watch.height / 2) {
                    watch.cpuMs = ProcessCpuMs(pid);
                    watch.paintMs = watch.lastDamageMs - startMs;
                }
            }
        }
        xcb_flush(x);
    }

    if (!exited) {
        kill(pid, SIGTERM);
        const double termMs = NowMs();
        while (wait4(pid, &status, WNOHANG, &usage) != pid) {
            if (NowMs() - termMs > 5000) {
                kill(pid, SIGKILL);
                wait4(pid, &status, 0, &usage);
                break;
            }
            usleep(2000);
        }
    }
    xcb_disconnect(x);

    if (watch.paintMs < 0) {
        std::fprintf(stderr, "startup_probe: %s %s\n", options.command[0],
                     exited ? "ended before painting a window" : "painted no window in time");
        return 1;
    }
    std::printf("mapped_ms=%.2f paint_ms=%.2f cpu_ms=%.2f rss_kib=%ld\n", watch.mappedMs,
                watch.paintMs, watch.cpuMs, usage.ru_maxrss);
    return 0;
}
