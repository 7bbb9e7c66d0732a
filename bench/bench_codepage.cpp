// Throughput of ConvertCodePage on a realistic Pascal source, as a ratio to memcpy in the same run.
#include "editor/CodePage.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr qsizetype sourceSize = 4 * 1024 * 1024;

// A Pascal source in code page 852: procedures with loops, assignments and calls, Polish
// comments and messages, CR LF line breaks; about 3 % of its bytes lie above 0x7F.
QByteArray makeDos852Source()
{
    const QStringList sentences = {
        QStringLiteral("Oblicza średnią wartość elementów tablicy"),
        QStringLiteral("Wczytaj liczbę całkowitą z klawiatury"),
        QStringLiteral("Błąd: dzielenie przez zero!"),
        QStringLiteral("Zażółć gęślą jaźń"),
        QStringLiteral("Sprawdź, czy plik wejściowy istnieje"),
        QStringLiteral("Wynik końcowy obliczeń"),
        QStringLiteral("Pętla główna programu"),
        QStringLiteral("Podaj współczynniki równania kwadratowego"),
        QStringLiteral("Brak pierwiastków rzeczywistych"),
        QStringLiteral("Ustaw kolor tła i napisów"),
    };
    quint32 seed = 1250;
    auto next = [&seed](quint32 bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    auto sentence = [&] { return sentences[qsizetype(next(quint32(sentences.size())))]; };
    QString text;
    for (int n = 0; text.size() < sourceSize; ++n) {
        text += QStringLiteral("{ %1 }\r\n").arg(sentence());
        text += QStringLiteral("procedure Oblicz%1(var tablica: TTablica; n: Integer);\r\n").arg(n);
        text += QStringLiteral("var\r\n\ti, suma: Integer;\r\n\tsrednia: Real;\r\n");
        text += QStringLiteral("begin\r\n\tsuma := 0;\r\n\tfor i := 1 to n do\r\n");
        text += QStringLiteral("\t\tsuma := suma + tablica[i] * %1;\r\n").arg(next(100));
        text += QStringLiteral("\t{ %1 }\r\n").arg(sentence());
        text += QStringLiteral("\tif n > 0 then\r\n\t\tsrednia := suma / n\r\n");
        text += QStringLiteral("\telse\r\n\t\tsrednia := 0;\r\n");
        text += QStringLiteral("\twriteln('%1', srednia:8:2);\r\n").arg(sentence());
        text += QStringLiteral("\twriteln('%1');\r\n").arg(sentence());
        text += QStringLiteral("\tWyswietl(suma, srednia, %1);\r\nend;\r\n\r\n").arg(next(16));
    }
    QByteArray editorText;
    for (QChar character : text.left(sourceSize))
        editorText.append(char(unicodeToWindows1250(character.unicode())));
    return ConvertCodePage(editorText, CodePage::Windows1250, CodePage::Dos852);
}

const QByteArray &dos852Source()
{
    static const QByteArray source = makeDos852Source();
    return source;
}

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
        for (char &byte : ascii)
            byte = char(uchar(byte) & 0x7F);
        return ascii;
    }();
    return source;
}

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
    QByteArray copy(source.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(copy.data(), source.constData(), size_t(source.size()));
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
            if (run.error_occurred || run.iterations == 0
                || (run.run_type != Run::RT_Iteration && !median))
                continue;
            m_seconds[run.run_name.function_name] =
                run.real_accumulated_time / double(run.iterations);
        }
    }

    void printRatio(const char *name) const
    {
        const auto baseline = m_seconds.find("memcpyBaseline");
        const auto measured = m_seconds.find(name);
        if (baseline != m_seconds.end() && measured != m_seconds.end())
            std::printf("%s ratio to memcpy: %.2f\n", name, baseline->second / measured->second);
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatio("dos852ToWindows1250");
    reporter.printRatio("windows1250ToDos852");
    reporter.printRatio("asciiOnly");
    return 0;
}
