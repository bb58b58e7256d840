// Starts a program and watches the X server from outside until a top-level window
// with the given title is mapped: prints the time since the exec and the program's
// peak resident memory (VmHWM) once the window has had `settle` milliseconds to paint.
// With --report VARIABLE the program is given VARIABLE=/dev/fd/N, the write end of a
// pipe, and the watch also waits for the line "first_answer_drawn_ns T" on it (T on the
// steady clock, which both share): printed as first_answer_ms since the exec.
// Usage: map_watch [--report VARIABLE] TITLE SETTLE_MS PROGRAM [ARGUMENTS...]
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h> // environ

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::string Title(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 256), nullptr));
    if (!reply) {
        return {};
    }
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    return {static_cast<const char*>(xcb_get_property_value(reply.get())), length};
}

long PeakResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// The descriptor the program is given the pipe's write end as.
constexpr int ReportDescriptor = 9;

// The steady clock's nanoseconds in the first line "first_answer_drawn_ns T" of `text`.
std::optional<long long> ReportedTime(const std::string& text)
{
    const std::string key = "first_answer_drawn_ns ";
    const auto end = text.find('\n');
    if (end == std::string::npos || !text.starts_with(key)) {
        return std::nullopt;
    }
    char* stop = nullptr;
    const long long value = std::strtoll(text.c_str() + key.size(), &stop, 10);
    if (stop != text.c_str() + end) {
        return std::nullopt;
    }
    return value;
}

void Stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char* argv[])
{
    std::string reportVariable;
    if (argc > 2 && std::strcmp(argv[1], "--report") == 0) {
        reportVariable = argv[2];
        argc -= 2;
        argv += 2;
    }
    if (argc < 4) {
        std::fputs("usage: map_watch [--report VARIABLE] TITLE SETTLE_MS PROGRAM [ARGUMENTS...]\n", stderr);
        return 2;
    }
    const std::string wanted = argv[1];
    const auto settle = std::chrono::milliseconds(std::strtol(argv[2], nullptr, 10));

    // The program's environment, with the report's pipe named in it when asked for.
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        environment.push_back(*variable);
    }
    std::string reportSetting;
    int report[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!reportVariable.empty()) {
        if (pipe2(report, O_CLOEXEC) != 0) {
            std::perror("map_watch: pipe");
            return 2;
        }
        // dup2 clears close-on-exec on the copy alone.
        posix_spawn_file_actions_adddup2(&actions, report[1], ReportDescriptor);
        reportSetting = reportVariable + "=/dev/fd/" + std::to_string(ReportDescriptor);
        environment.push_back(reportSetting.data());
    }
    environment.push_back(nullptr);

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fputs("map_watch: no X display\n", stderr);
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t netWmName = Atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8String = Atom(connection, "UTF8_STRING");

    // New top-level windows are announced on the root window; the map of each one is
    // then seen on the window itself, also once the window manager has framed it.
    const std::uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &rootMask);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); // round trip

    const auto matches = [&](xcb_window_t window) {
        return Title(connection, window, netWmName, utf8String) == wanted
            || Title(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == wanted;
    };

    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawn(&pid, argv[3], &actions, nullptr, argv + 3, environment.data()) != 0) {
        std::perror("map_watch: posix_spawn");
        return 2;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (report[1] >= 0) {
        close(report[1]);
    }

    const auto deadline = start + std::chrono::seconds(30);
    bool mapped = false;
    Clock::time_point mappedAt;
    std::string reported;
    std::optional<long long> answeredAt;
    const bool reporting = report[0] >= 0;
    while ((!mapped || (reporting && !answeredAt)) && Clock::now() < deadline) {
        if (reporting && !answeredAt) {
            pollfd fd{report[0], POLLIN, 0};
            if (poll(&fd, 1, 0) > 0) {
                char buffer[256];
                const ssize_t count = read(report[0], buffer, sizeof buffer);
                if (count > 0) {
                    reported.append(buffer, static_cast<std::size_t>(count));
                    answeredAt = ReportedTime(reported);
                }
            }
        }
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (event == nullptr) {
            if (xcb_connection_has_error(connection) != 0 || waitpid(pid, nullptr, WNOHANG) == pid) {
                break;
            }
            std::array<pollfd, 2> fds{{{xcb_get_file_descriptor(connection), POLLIN, 0}, {report[0], POLLIN, 0}}};
            poll(fds.data(), reporting && !answeredAt ? 2 : 1, 50);
            continue;
        }
        const Reply<xcb_generic_event_t> owned(event);
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(connection, created->window, XCB_CW_EVENT_MASK, &mask);
            // Mapped before the selection took effect: its MapNotify has gone by.
            const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, created->window), nullptr));
            if (attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED && matches(created->window)) {
                mappedAt = Clock::now();
                mapped = true;
            }
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (matches(map->window)) {
                mappedAt = Clock::now();
                mapped = true;
            }
            break;
        }
        default:
            break;
        }
    }
    if (!mapped) {
        std::fprintf(stderr, "map_watch: no window \"%s\" was mapped\n", wanted.c_str());
        Stop(pid);
        return 1;
    }

    const long long startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    if (reporting && (!answeredAt || *answeredAt < startNs)) {
        std::fprintf(stderr, "map_watch: no first answer reported through %s\n", reportVariable.c_str());
        Stop(pid);
        return 1;
    }

    std::this_thread::sleep_for(settle);
    const long peak = PeakResidentKiB(pid);
    Stop(pid);
    xcb_disconnect(connection);
    std::printf("startup_ms %.3f\npeak_rss_kib %ld\n",
        std::chrono::duration<double, std::milli>(mappedAt - start).count(), peak);
    if (reporting) {
        std::printf("first_answer_ms %.3f\n", static_cast<double>(*answeredAt - startNs) / 1e6);
    }
    return 0;
}
