// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: from process start to the main window shown with the editor focused, for the real
// vornik executable and for the bare floor window, started in turns on the display this program
// runs on; under a window manager also to the window settled, its last repaint after the first
// map. The moments come from the preloaded probe (StartupProbe.cpp).
#include "bench/BenchRow.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ctime>
#include <map>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int readyFd = 3;

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

// How long no widget may paint before the window counts as settled.
constexpr int settledQuietMs = 400;

// The probe's moments, in seconds after the process start.
struct StartUp {
    double shown = -1;
    double mapped = -1;
    double settled = -1;
};

// Starts the program with the probe preloaded and reads the moments it reports; shown stays
// negative when it did not report within 30 s.
StartUp startUp(const char *program, bool settle)
{
    int ready[2];
    if (pipe(ready) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    std::vector<std::string> variables = {std::string("LD_PRELOAD=") + VORNIK_STARTUP_PROBE,
                                          "BENCH_READY_FD=" + std::to_string(readyFd)};
    if (settle)
        variables.push_back("BENCH_SETTLED_MS=" + std::to_string(settledQuietMs));
    for (char **variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "LD_PRELOAD=", 11) != 0 && std::strncmp(*variable, "BENCH_", 6) != 0)
            variables.emplace_back(*variable);
    std::vector<char *> environment;
    for (std::string &variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    posix_spawn_file_actions_adddup2(&actions, ready[1], readyFd);
    if (ready[1] != readyFd)
        posix_spawn_file_actions_addclose(&actions, ready[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char *arguments[] = {const_cast<char *>(program), nullptr};

    const long long start = monotonicNanoseconds();
    pid_t child = 0;
    const int failure = posix_spawn(&child, program, &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    if (failure != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", program, std::strerror(failure));
        std::exit(1);
    }
    // Everything the probe writes, until it closes its end.
    std::string lines;
    const long long deadline = start + 30000000000LL;
    for (;;) {
        const long long left = (deadline - monotonicNanoseconds()) / 1000000;
        pollfd readable{ready[0], POLLIN, 0};
        char buffer[256];
        ssize_t length = 0;
        if (left <= 0 || poll(&readable, 1, int(left)) != 1 || (length = read(ready[0], buffer, sizeof buffer)) <= 0)
            break;
        lines.append(buffer, size_t(length));
    }
    close(ready[0]);
    std::map<std::string, long long> moments;
    std::istringstream text(lines);
    for (std::string name; text >> name;)
        text >> moments[name];
    StartUp result;
    const auto seconds = [&](const char *name) {
        const auto found = moments.find(name);
        return found == moments.end() || found->second < 0 ? -1 : double(found->second - start) / 1e9;
    };
    result.shown = seconds("shown");
    result.mapped = seconds("mapped");
    result.settled = seconds("settled");
    if (result.shown < 0 || (settle && result.settled < 0))
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string display = argc > 1 ? argv[1] : "offscreen";
    // Settling is a window manager's business: offscreen nothing moves after the first paint.
    const bool settle = display != "offscreen";
    const int rounds = std::getenv("BENCH_ROUNDS") ? std::atoi(std::getenv("BENCH_ROUNDS")) : 15;
    std::vector<double> vornik, floor, vornikSettled, floorSettled, vornikUnsettled, floorUnsettled;
    // Two rounds first warm the caches; then the programs take turns, so that a busy machine
    // slows both alike.
    for (int round = -2; round < rounds; ++round) {
        const StartUp v = startUp(VORNIK_EXECUTABLE, settle), f = startUp(VORNIK_STARTUP_FLOOR, settle);
        if (v.shown < 0 || f.shown < 0 || (settle && (v.settled < 0 || f.settled < 0))) {
            std::fprintf(stderr, "a program did not report its window shown or settled\n");
            return 1;
        }
        if (round < 0)
            continue;
        vornik.push_back(v.shown);
        floor.push_back(f.shown);
        std::fprintf(stderr, "start-up %s: vornik %.1f ms, floor %.1f ms", display.c_str(), v.shown * 1e3, f.shown * 1e3);
        if (settle) {
            vornikSettled.push_back(v.settled);
            floorSettled.push_back(f.settled);
            vornikUnsettled.push_back(v.settled - v.mapped);
            floorUnsettled.push_back(f.settled - f.mapped);
            std::fprintf(stderr, "; settled: vornik %.1f ms (%.1f ms after the first map), floor %.1f ms (%.1f ms)",
                         v.settled * 1e3, (v.settled - v.mapped) * 1e3, f.settled * 1e3, (f.settled - f.mapped) * 1e3);
        }
        std::fprintf(stderr, "\n");
    }
    const Bench::Goal goal{Bench::Goal::AtMost, 1.1};
    // What the bare window does without, and start-up cannot leave for later: it is on the screen.
    const auto why = [&goal](double ratio) {
        return goal.metBy(ratio) ? std::string()
                                 : std::string("the window's own faces, which the bare window draws without: Courier New's "
                                               "substitute in the editor's three styles and the line numbers' size, MS Sans "
                                               "Serif's in the tabs and, bold, in the output pane; and the window's icon");
    };
    const double shown = Bench::median(vornik) / Bench::median(floor);
    Bench::printTimeRow("start-up to the window shown, editor focused (" + display + ")", Bench::median(vornik),
                        Bench::median(floor), goal, why(shown));
    if (settle) {
        const double settled = Bench::median(vornikSettled) / Bench::median(floorSettled);
        const std::string unsettled = "from the first map: " + Bench::duration(Bench::median(vornikUnsettled))
                                      + " (floor " + Bench::duration(Bench::median(floorUnsettled)) + ")";
        Bench::printTimeRow("start-up to the window settled, its last repaint after the first map (" + display + ")",
                            Bench::median(vornikSettled), Bench::median(floorSettled), goal,
                            goal.metBy(settled) ? unsettled : unsettled + "; " + why(settled));
    }
    return 0;
}
