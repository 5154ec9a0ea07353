#pragma once

// Programs started on a virtual display of their own: the time from starting one to its window
// mapped, and to its window drawn and quiet (no drawing for a while), seen through the
// display's own events; and its peak memory.
#include "quarnix/BuildSettings.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace WindowRuns {

using Clock = std::chrono::steady_clock;
constexpr auto Quiet = std::chrono::milliseconds(500);
constexpr auto GiveUp = std::chrono::seconds(60);

// The middle of a few runs: one run slowed by the machine moves it little.
inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

inline double millisecondsSince(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

struct Display {
    pid_t server = -1;
    std::string name;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    uint8_t damageEvent = 0;

    // A screen of `size` ("width x height x depth").
    bool start(const char* size = "1600x1000x24") {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        server = fork();
        if (server == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size, "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char number[32] = {};
        ssize_t got = 0;
        do
            got = read(fds[0], number, sizeof number - 1);
        while (got < 0 && errno == EINTR);
        close(fds[0]);
        if (got <= 0)
            return false;
        name = ":" + std::string(number, strcspn(number, "\n"));
        connection = xcb_connect(name.c_str(), nullptr);
        if (xcb_connection_has_error(connection))
            return false;
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection, &xcb_damage_id);
        if (!damage || !damage->present)
            return false;
        damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1),
                                            nullptr));
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
        return true;
    }

    ~Display() {
        if (connection)
            xcb_disconnect(connection);
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }
};

// CPU time the process has used so far, in clock ticks.
inline long cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind(')');
    if (end == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::atol(field.c_str());
        if (i == 15)
            system = std::atol(field.c_str());
    }
    return user + system;
}

struct Run {
    double mappedMs = 0;
    double drawnMs = 0;
    double peakMiB = 0;
    bool ok = false;
};

// Makes `home` the home of a user who has seen this build's news already (no What's New window),
// with further `settingsLines`.
inline void seenTheNews(const QString& home, const QByteArray& settingsLines = {}) {
    QDir().mkpath(home + "/.config/FernLark");
    QFile settings(home + "/.config/FernLark/Quarnix.conf");
    if (settings.open(QIODevice::WriteOnly))
        settings.write(QByteArray("[General]\nNewVersionCheck=") +
                       QByteArray::number(BuildSettings::buildNumber) + "\n" + settingsLines);
}

// Starts `program`, waits until its windows have been drawn and then stayed quiet, ends it.
// Further environment of a started program: names and values.
using Environment = std::vector<std::pair<std::string, std::string>>;

inline Run measure(Display& display, const std::vector<std::string>& command, const QString& home,
                   const Environment& environment = {}) {
    Run run;
    QDir().mkpath(home + "/.config");
    // A private runtime folder, as a desktop session gives every program.
    const QString runtime = home + "/runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setenv("DISPLAY", display.name.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("HOME", home.toLocal8Bit().constData(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit().constData(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> arguments;
        for (const std::string& part : command)
            arguments.push_back(const_cast<char*>(part.c_str()));
        arguments.push_back(nullptr);
        execv(arguments[0], arguments.data());
        _exit(127);
    }

    // Timed is the largest window the program maps (the main window, not a splash or a
    // tool window); it is drawn once it has been drawn and the program then stays idle, with
    // nothing drawn, for a while.
    struct Watched {
        Clock::time_point mapped{}, drawn{};
        bool wasDrawn = false;
        int area = 0;
    };
    std::map<xcb_window_t, Watched> windows;
    std::vector<xcb_damage_damage_t> damages;
    Clock::time_point lastActivity = start;
    long ticks = 0;
    pollfd watch{xcb_get_file_descriptor(display.connection), POLLIN, 0};
    while (Clock::now() - start < GiveUp) {
        poll(&watch, 1, 20);
        while (xcb_generic_event_t* event = xcb_poll_for_event(display.connection)) {
            const uint8_t type = event->response_type & 0x7F;
            const Clock::time_point at = Clock::now();
            if (type == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                Watched& window = windows[map->window];
                window.mapped = at;
                if (auto* geometry = xcb_get_geometry_reply(
                        display.connection, xcb_get_geometry(display.connection, map->window),
                        nullptr)) {
                    window.area = geometry->width * geometry->height;
                    free(geometry);
                }
                const xcb_damage_damage_t damage = xcb_generate_id(display.connection);
                xcb_damage_create(display.connection, damage, map->window,
                                  XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                damages.push_back(damage);
                xcb_flush(display.connection);
                lastActivity = at;
            } else if (type == display.damageEvent) {
                const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                const auto found = windows.find(damage->drawable);
                if (found != windows.end()) {
                    found->second.drawn = at;
                    found->second.wasDrawn = true;
                }
                lastActivity = at;
            }
            free(event);
        }
        const long used = cpuTicks(child);
        if (used > ticks + 1) {
            ticks = used;
            lastActivity = Clock::now();
        }
        const bool drawn = std::any_of(windows.begin(), windows.end(),
                                       [](const auto& w) { return w.second.wasDrawn; });
        if (drawn && Clock::now() - lastActivity > Quiet)
            break;
    }
    const auto main =
        std::max_element(windows.begin(), windows.end(), [](const auto& a, const auto& b) {
            return a.second.area < b.second.area;
        });
    for (xcb_damage_damage_t damage : damages)
        xcb_damage_destroy(display.connection, damage);
    xcb_flush(display.connection);

    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.ok = main != windows.end() && main->second.wasDrawn;
    if (run.ok) {
        run.mappedMs = millisecondsSince(start, main->second.mapped);
        run.drawnMs = millisecondsSince(start, main->second.drawn);
    }
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

} // namespace WindowRuns
