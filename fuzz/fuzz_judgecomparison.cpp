// SPDX-License-Identifier: GPL-3.0-or-later
// The program tests' reading of outside files: the judge's comparison agrees with a plain reading
// of its rule and says the first different line with both texts, whichever side is which; test
// names are ordered strictly; a limit file gives a time within its bounds or none.
#include "compiler/JudgeComparison.h"
#include "compiler/ProgramTestCases.h"
#include "fuzz/FuzzSupport.h"

#include <cstdint>

namespace {

using Fuzz::require;

// The characters the rule turns on, and "|" between the two texts.
const QStringList alphabet = {"1", "2", "a", "ą", " ", "\t", "\r", "\n", "\r\n", "|", "0", "x"};

// The lines as the rule says, read plainly.
QStringList judgedLines(const QString &text)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        while (!line.isEmpty() && (line.back() == u' ' || line.back() == u'\t' || line.back() == u'\r'))
            line.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void checkDifference(const QString &expected, const QString &actual, Comparison comparison)
{
    const std::optional<LineDifference> difference = firstDifference(expected, actual, comparison);
    const std::optional<LineDifference> reversed = firstDifference(actual, expected, comparison);
    require(difference.has_value() == reversed.has_value());
    require(!firstDifference(expected, expected, comparison));
    const QStringList expectedLines = comparison == Comparison::Judge ? judgedLines(expected) : expected.split(u'\n');
    const QStringList actualLines = comparison == Comparison::Judge ? judgedLines(actual) : actual.split(u'\n');
    require(difference.has_value() == (expectedLines != actualLines));
    if (!difference)
        return;
    require(reversed->line == difference->line && reversed->expected == difference->actual
            && reversed->actual == difference->expected);
    const qsizetype index = difference->line - 1;
    require(index >= 0 && difference->expected != difference->actual);
    require(difference->expected == (index < expectedLines.size() ? std::optional(expectedLines[index]) : std::nullopt));
    require(difference->actual == (index < actualLines.size() ? std::optional(actualLines[index]) : std::nullopt));
    for (qsizetype i = 0; i < index; ++i)
        require(expectedLines[i] == actualLines[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::Input input(data, size);
    const Comparison comparison = input.byte() % 2 ? Comparison::Exact : Comparison::Judge;
    const QStringList parts = Fuzz::fromAlphabet(input.rest(), alphabet).split(u'|');
    checkDifference(parts.value(0), parts.value(1), comparison);
    // Read from any bytes as the test files are: the same text compares the same.
    const QString read = textByDocumentRule(input.rest());
    require(!firstDifference(read, read, comparison));

    const QString a = parts.value(0), b = parts.value(1), c = parts.value(2);
    require(!testNameLess(a, a));
    require(!(testNameLess(a, b) && testNameLess(b, a)));
    require(a == b || testNameLess(a, b) || testNameLess(b, a));
    if (testNameLess(a, b) && testNameLess(b, c))
        require(testNameLess(a, c));

    if (const std::optional<int> limit = timeLimitMsFrom(input.rest()))
        require(*limit > 0 && *limit <= 3600 * 1000);
    return 0;
}
