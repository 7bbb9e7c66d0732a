// Start-up: from process start to the main window shown with the editor focused, for the real
// vornik executable and for the bare floor window, started in turns on the display this program
// runs on. The moment of readiness comes from the preloaded probe (StartupProbe.cpp).
#include "bench/BenchRow.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ctime>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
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

// Starts the program with the probe preloaded; returns the seconds until it reported ready, or
// a negative number when it did not within 30 s.
double startUp(const char *program)
{
    int ready[2];
    if (pipe(ready) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    std::vector<std::string> variables = {std::string("LD_PRELOAD=") + VORNIK_STARTUP_PROBE,
                                          "BENCH_READY_FD=" + std::to_string(readyFd)};
    for (char **variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "LD_PRELOAD=", 11) != 0 && std::strncmp(*variable, "BENCH_READY_FD=", 15) != 0)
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
    pollfd readable{ready[0], POLLIN, 0};
    char line[32] = {};
    long long stamp = -1;
    if (poll(&readable, 1, 30000) == 1 && read(ready[0], line, sizeof line - 1) > 0)
        stamp = std::atoll(line);
    close(ready[0]);
    if (stamp < 0)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return stamp < 0 ? -1 : double(stamp - start) / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string display = argc > 1 ? argv[1] : "offscreen";
    const int rounds = std::getenv("BENCH_ROUNDS") ? std::atoi(std::getenv("BENCH_ROUNDS")) : 15;
    std::vector<double> vornik, floor;
    // Two rounds first warm the caches; then the programs take turns, so that a busy machine
    // slows both alike.
    for (int round = -2; round < rounds; ++round) {
        const double v = startUp(VORNIK_EXECUTABLE), f = startUp(VORNIK_STARTUP_FLOOR);
        if (v < 0 || f < 0) {
            std::fprintf(stderr, "a program did not report its window shown\n");
            return 1;
        }
        if (round < 0)
            continue;
        vornik.push_back(v);
        floor.push_back(f);
        std::fprintf(stderr, "start-up %s: vornik %.1f ms, floor %.1f ms\n", display.c_str(), v * 1e3, f * 1e3);
    }
    Bench::printTimeRow("start-up to the window shown, editor focused (" + display + ")", Bench::median(vornik),
                        Bench::median(floor), {Bench::Goal::AtMost, 1.3});
    return 0;
}
