// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/ProgramTestCases.h"

#include "compiler/JudgeComparison.h"

#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <algorithm>

namespace {

// Turns the folder beside a program's source into a sorted list of test cases with a time limit.
// findProgramTests picks the folder and hands its entries to addEntry, which gathers those sharing
// a name into one case of a map; testNameLess then orders the cases, and timeLimitMsFrom reads the
// limit. testArgumentsFrom serves later, when a test with an argumentsFile starts.
const QString limitFileName = QStringLiteral("limit");

// The case a file or folder of the test folder belongs to, and which of its parts it is.
void addEntry(QMap<QString, ProgramTestCase> &cases, const QFileInfo &entry)
{
    const QString fileName = entry.fileName();
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // Skips names without a dot, "limit" among them, and those such as ".in", whose case name
    // would be empty.
    if (dot <= 0)
        return;
    const QString name = fileName.left(dot);
    const QStringView part = QStringView(fileName).sliced(dot + 1);
    QString ProgramTestCase::*slot = nullptr;
    if (entry.isDir()) {
        if (part == u"files")
            slot = &ProgramTestCase::filesFolder;
        else if (part == u"expected")
            slot = &ProgramTestCase::expectedFolder;
    } else if (part == u"in") {
        slot = &ProgramTestCase::inputFile;
    } else if (part == u"out") {
        slot = &ProgramTestCase::outputFile;
    } else if (part == u"args") {
        slot = &ProgramTestCase::argumentsFile;
    }
    // An unknown part, or a folder called 1.in, leaves slot null. The check has to come before
    // cases[name], which would create an empty case.
    if (!slot)
        return;
    ProgramTestCase &testCase = cases[name];
    testCase.name = name;
    testCase.*slot = entry.absoluteFilePath();
}

// A run of digits at i: its value's digits (leading zeros dropped) and where it ends.
QStringView digitRun(QStringView text, qsizetype i, qsizetype &end)
{
    end = i;
    while (end < text.size() && text[end].isDigit())
        ++end;
    qsizetype start = i;
    // Stops before the last digit, so "000" gives "0" and not an empty run.
    while (start + 1 < end && text[start] == u'0')
        ++start;
    return text.sliced(start, end - start);
}

} // namespace

bool testNameLess(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = 0, endB = 0;
            const QStringView numberA = digitRun(a, i, endA), numberB = digitRun(b, j, endB);
            // Without leading zeros the longer run is the larger number, so "9" comes before "10"
            // with no conversion that a long run could overflow.
            if (numberA.size() != numberB.size())
                return numberA.size() < numberB.size();
            if (const int order = numberA.compare(numberB); order != 0)
                return order < 0;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    // Reached when both names end together, as "01" and "1" do: equal by value, they still need a
    // fixed order, and as text "01" comes first.
    return a < b;
}

std::optional<int> timeLimitMsFrom(QByteArrayView text)
{
    QByteArray number = text.trimmed().toByteArray();
    number.replace(',', '.');
    bool ok = false;
    const double seconds = number.toDouble(&ok);
    // toDouble takes "1e3", "inf" and hexadecimal forms: only digits and one separator are a time.
    const bool plain = !number.isEmpty() && std::all_of(number.cbegin(), number.cend(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.';
    });
    // The character check lets "1.2.3" through, but ok is false for it. The bound of 3600 also
    // keeps the milliseconds within int.
    if (!ok || !plain || seconds > 3600)
        return std::nullopt;
    // Rounds to the nearest millisecond: "0,25" gives 250, while "0.0004" gives 0 and so no limit.
    if (const int milliseconds = int(seconds * 1000 + 0.5); milliseconds > 0)
        return milliseconds;
    return std::nullopt;
}

QStringList testArgumentsFrom(QByteArrayView text)
{
    QString line = textByDocumentRule(text);
    // Done before the split, so a line break inside double quotes becomes a blank in the argument
    // too.
    line.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ');
    return QProcess::splitCommand(line);
}

ProgramTestFolder findProgramTests(const QString &programSource)
{
    const QFileInfo program(programSource);
    const QDir folder = program.absoluteDir();
    ProgramTestFolder tests;
    for (const QString &name : {program.completeBaseName() + QStringLiteral(".testy"), QStringLiteral("testy")}) {
        if (QFileInfo(folder.filePath(name)).isDir()) {
            tests.path = QDir::cleanPath(folder.filePath(name));
            tests.shownName = name;
            break;
        }
    }
    if (tests.path.isEmpty())
        return tests;
    const QDir testDir(tests.path);
    QMap<QString, ProgramTestCase> cases;
    for (const QFileInfo &entry : testDir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        addEntry(cases, entry);
    tests.cases = cases.values();
    std::sort(tests.cases.begin(), tests.cases.end(),
              [](const ProgramTestCase &a, const ProgramTestCase &b) { return testNameLess(a.name, b.name); });
    const QString limit = testDir.filePath(limitFileName);
    if (QFileInfo::exists(limit)) {
        // Never waits: a FIFO or a device there is refused, and reads as no time.
        QByteArray text;
        Platform::readRegularFile(limit, text);
        if (const std::optional<int> milliseconds = timeLimitMsFrom(text))
            tests.timeLimitMs = *milliseconds;
        else
            tests.unreadableLimit = textByDocumentRule(text).trimmed();
    }
    return tests;
}
