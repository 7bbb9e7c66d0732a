// SPDX-License-Identifier: GPL-3.0-or-later
// One row of the table that scripts/bench.sh prints, and the medians and clocks rows are made of.
// A row is one line on standard output: "ROW", then what was measured, Vornik's figure, the
// floor's figure, the ratio, the goal, "met" or "missed", and a note (why a goal cannot be met
// yet, or what else the figures show), separated by tabs.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace Bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times one call of the operation, in seconds.
template <typename Operation> double timed(Operation &&operation)
{
    const auto start = Clock::now();
    operation();
    return secondsSince(start);
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline std::string format(const char *pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// A duration in the unit that reads best.
inline std::string duration(double seconds)
{
    if (seconds >= 1)
        return format("%.2f s", seconds);
    if (seconds >= 1e-3)
        return format("%.2f ms", seconds * 1e3);
    return format("%.1f us", seconds * 1e6);
}

inline std::string kibibytes(double kib)
{
    return format("%.1f MiB", kib / 1024);
}

// A goal on the ratio: at most (Vornik's figure over the floor's) or at least (for throughput);
// or on the figure alone (Absolute: `further` says it), the floor shown for scale.
struct Goal {
    enum Kind { AtMost, AtLeast, Absolute } kind;
    double ratio;
    // A further condition of the goal in words, e.g. "and < 0.5 s", and whether it holds.
    std::string further = {};
    bool furtherMet = true;

    bool metBy(double measured) const
    {
        if (kind == Absolute)
            return furtherMet;
        return furtherMet && (kind == AtMost ? measured <= ratio : measured >= ratio);
    }
    std::string text() const
    {
        if (kind == Absolute)
            return further;
        std::string goal = (kind == AtMost ? "<= " : ">= ") + format("%.2f", ratio);
        return further.empty() ? goal : goal + " " + further;
    }
};

inline void printRow(const std::string &what, const std::string &vornik, const std::string &floor,
                     double ratio, const Goal &goal, const std::string &note = {})
{
    std::printf("ROW\t%s\t%s\t%s\t%.2f\t%s\t%s\t%s\n", what.c_str(), vornik.c_str(), floor.c_str(), ratio,
                goal.text().c_str(), goal.metBy(ratio) ? "met" : "missed", note.c_str());
    std::fflush(stdout);
}

// A row of times: the ratio is Vornik's median over the floor's.
inline void printTimeRow(const std::string &what, double vornikSeconds, double floorSeconds, const Goal &goal,
                         const std::string &note = {})
{
    printRow(what, duration(vornikSeconds), duration(floorSeconds), vornikSeconds / floorSeconds, goal, note);
}

// A row without a goal: a measurement that shows what bounds another row, e.g. what the editor
// widget alone takes for the same work.
inline void printBoundRow(const std::string &what, double seconds, double floorSeconds)
{
    std::printf("ROW\t%s\t%s\t%s\t%.2f\t-\tbound\t\n", what.c_str(), duration(seconds).c_str(),
                duration(floorSeconds).c_str(), seconds / floorSeconds);
    std::fflush(stdout);
}

// A row without a goal of its own: another row's figure against a second floor.
inline void printRatioRow(const std::string &what, double seconds, double floorSeconds)
{
    std::printf("ROW\t%s\t%s\t%s\t%.2f\t-\t-\t\n", what.c_str(), duration(seconds).c_str(),
                duration(floorSeconds).c_str(), seconds / floorSeconds);
    std::fflush(stdout);
}

} // namespace Bench
