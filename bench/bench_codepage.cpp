// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of ConvertCodePage on a realistic Pascal source, as a ratio to memcpy in the same run.
#include "bench/BenchRow.h"
#include "bench/PolishSource.h"
#include "text/CodePage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// The row labels in main say 4 MiB and have to change along with this.
constexpr qsizetype sourceSize = 4 * 1024 * 1024;

// Built on the first call and kept. The benchmarks fetch their source before the timed loop, so
// generating it is never measured.
const QByteArray &dos852Source()
{
    static const QByteArray source = Bench::procedures(sourceSize);
    return source;
}

// Converted from the 852 source, so both directions are timed on the same text.
const QByteArray &windows1250Source()
{
    static const QByteArray source =
        ConvertCodePage(dos852Source(), CodePage::Dos852, CodePage::Windows1250);
    return source;
}

// The same source with every byte above 0x7F cleared to ASCII: the fastest case.
const QByteArray &asciiSource()
{
    static const QByteArray source = [] {
        QByteArray ascii = dos852Source();
        // Clearing the top bit keeps the length: 0xA5 becomes 0x25.
        for (char &byte : ascii)
            byte = char(uchar(byte) & 0x7F);
        return ascii;
    }();
    return source;
}

// The text must not be empty, since its size is the divisor. The cast to uchar matters where char
// is signed: bytes from 0x80 up would compare as negative.
double highBytePercent(const QByteArray &text)
{
    qsizetype high = 0;
    for (char byte : text)
        high += uchar(byte) >= 0x80;
    return 100.0 * double(high) / double(text.size());
}

void memcpyBaseline(benchmark::State &state)
{
    const QByteArray &source = dos852Source();
    // Allocated once, outside the loop, so the baseline times copying alone; convert() gets a new
    // result in each iteration and its time includes creating and releasing it.
    QByteArray copy(source.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(copy.data(), source.constData(), size_t(source.size()));
        // Nothing reads the copy, so without these two calls the compiler could drop the memcpy
        // and the baseline would measure an empty loop.
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * source.size());
}

void convert(benchmark::State &state, const QByteArray &source, CodePage from, CodePage to)
{
    for (auto _ : state) {
        QByteArray converted = ConvertCodePage(source, from, to);
        benchmark::DoNotOptimize(converted.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * source.size());
    state.counters["high_bytes_%"] = highBytePercent(source);
}

void dos852ToWindows1250(benchmark::State &state)
{
    convert(state, dos852Source(), CodePage::Dos852, CodePage::Windows1250);
}

void windows1250ToDos852(benchmark::State &state)
{
    convert(state, windows1250Source(), CodePage::Windows1250, CodePage::Dos852);
}

void asciiOnly(benchmark::State &state)
{
    convert(state, asciiSource(), CodePage::Dos852, CodePage::Windows1250);
}

// Medians of five runs each, so that a busy machine disturbs the ratios less.
void fiveRuns(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
}

// The function names given here become the keys under which RatioReporter stores times. main looks
// them up as strings, so a renamed function needs its string changed too.
BENCHMARK(memcpyBaseline)->Apply(fiveRuns);
BENCHMARK(dos852ToWindows1250)->Apply(fiveRuns);
BENCHMARK(windows1250ToDos852)->Apply(fiveRuns);
BENCHMARK(asciiOnly)->Apply(fiveRuns);

// Prints as the console does and keeps each benchmark's time per iteration: the median of its
// repetitions, or its single run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool median =
                run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Of the aggregates only the median passes; the mean and the deviation would overwrite
            // it under the same key. A run without iterations would divide by zero.
            if (run.error_occurred || run.iterations == 0
                || (run.run_type != Run::RT_Iteration && !median))
                continue;
            // The accumulated time is in seconds whatever unit the console shows: 0.5 s over 1000
            // iterations is stored as 0.0005. function_name carries no suffix for the repetitions,
            // so the plain name finds it.
            m_seconds[run.run_name.function_name] =
                run.real_accumulated_time / double(run.iterations);
        }
    }

    void printRatio(const char *name) const
    {
        // Either entry is absent when a command-line filter left that benchmark out or it failed;
        // then nothing is printed.
        const auto baseline = m_seconds.find("memcpyBaseline");
        const auto measured = m_seconds.find(name);
        if (baseline != m_seconds.end() && measured != m_seconds.end())
            std::printf("%s ratio to memcpy: %.2f\n", name, baseline->second / measured->second);
    }

    // A row of the bench table: the throughput ratio, memcpy's time over the conversion's.
    void printRow(const char *name, const char *what) const
    {
        const auto baseline = m_seconds.find("memcpyBaseline");
        const auto measured = m_seconds.find(name);
        if (baseline == m_seconds.end() || measured == m_seconds.end())
            return;
        // Times are inverted to compare throughput: memcpy at 200 us against a conversion at 400
        // us gives 0.50, which just meets the goal. A higher ratio is better, hence AtLeast.
        Bench::printRow(what, Bench::duration(measured->second), Bench::duration(baseline->second),
                        baseline->second / measured->second, {Bench::Goal::AtLeast, 0.5});
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char **argv)
{
    // Takes the library's own flags out of argv, so whatever is left for the next check is unknown
    // and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The ratios can be printed only now, after the run has filled the reporter. A missed goal
    // shows in its row and leaves the exit code at 0.
    reporter.printRatio("dos852ToWindows1250");
    reporter.printRatio("windows1250ToDos852");
    reporter.printRatio("asciiOnly");
    reporter.printRow("dos852ToWindows1250", "ConvertCodePage 852 to 1250, 4 MiB of Polish source (vs memcpy)");
    reporter.printRow("windows1250ToDos852", "ConvertCodePage 1250 to 852, 4 MiB of Polish source (vs memcpy)");
    return 0;
}
