// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/ProgramTestVerdict.h"

#include "base/PolishPlural.h"
#include "platform/Platform.h"
#include "terminal/RuntimeError.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

// Where a long line is cut for the pane: this many characters around its first difference.
constexpr qsizetype shownWidth = 60;
constexpr qsizetype shownBefore = 20;

// A number of thousandths as Polish writes it, without needless zeros: "5", "0,5", "1,25".
QString decimal(qint64 thousandths)
{
    // Three decimals are written at first, so cutting zeros stops at the point and leaves whole
    // tens alone: 10000 gives "10.000", then "10.", then "10"; 500 gives "0,5".
    QString text = QString::number(double(thousandths) / 1000, 'f', 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text.replace(u'.', u',');
}

// A time taken, to hundredths of a second: "0,02".
QString seconds(qint64 milliseconds)
{
    return QString::number(double(milliseconds) / 1000, 'f', 2).replace(u'.', u',');
}

// Multiplies before it divides, so that the integer division keeps thousandths of the unit: 1536
// bytes give 1536000 / 1024 = 1500, shown as "1,5 KiB". Smaller fractions are dropped.
QString sizeText(qint64 bytes)
{
    if (bytes >= 1024 * 1024)
        return decimal(bytes * 1000 / (1024 * 1024)) + QStringLiteral(" MiB");
    if (bytes >= 1024)
        return decimal(bytes * 1000 / 1024) + QStringLiteral(" KiB");
    return QString::number(bytes) + QStringLiteral(" B");
}

// A sentence of the runtime error's kind made a part of the test's line: "błąd wykonania 200: …".
QString asLinePart(QString sentence)
{
    if (sentence.endsWith(u'.'))
        sentence.chop(1);
    if (!sentence.isEmpty())
        sentence[0] = sentence[0].toLower();
    return sentence;
}

// judgeTest calls this for a crash or an exit code other than 0. A signal is told first; then the
// error is looked for in standard error, then in standard output, and the bare exit code is the
// last resort.
QString runtimeErrorDetail(const ProgramRunEnd &end)
{
    if (end.crashed) {
        if (const std::optional<QString> sentence = crashSignalSentence(end.signalName))
            return asLinePart(*sentence);
        return QStringLiteral("błąd wykonania: program przerwał sygnał %1").arg(QString::fromLatin1(end.signalName));
    }
    std::optional<RuntimeError> error = runtimeErrorIn(end.errorOutput, end.exitCode);
    // Just the last 64 KiB of the output are searched, since the program may have printed a lot
    // before it failed.
    if (!error)
        error = runtimeErrorIn(end.output.right(64 * 1024), end.exitCode);
    if (!error)
        return QStringLiteral("błąd wykonania: program zakończył się kodem %1").arg(end.exitCode);
    if (const std::optional<QString> sentence = runtimeErrorSentence(*error))
        return asLinePart(*sentence);
    return QStringLiteral("błąd wykonania %1").arg(error->code);
}

// A difference when the program's bytes differ from the expected file's, read as the test reads
// them; nothing when they are the same.
std::optional<LineDifference> compared(const QByteArray &expected, const QByteArray &actual, Comparison comparison)
{
    // The two sides are turned into text by different functions, so the same bytes could give
    // different texts; comparing the bytes first rules that out.
    if (expected == actual)
        return std::nullopt;
    return firstDifference(textByDocumentRule(expected), programOutputText(actual), comparison);
}

// The files of a folder and its subfolders, by their paths in it, in the order of the names.
QStringList filesIn(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext())
        files << base.relativeFilePath(it.next());
    // The iterator promises no order. Sorting makes the file named in a wrong answer the first by
    // name.
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) { return testNameLess(a, b); });
    return files;
}

// A character the pane would not show as itself, written as Pascal writes it: #13.
QString visible(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar character : text) {
        if (character.unicode() < 0x20 || character.unicode() == 0x7F)
            shown += u'#' + QString::number(character.unicode());
        else
            shown += character;
    }
    return shown;
}

// Counts from 0 and compares characters exactly, whatever Comparison the verdict used. "12" and
// "11" give 1; "12" and "123" give 2, the shorter length. With either line missing it is 0.
qsizetype firstDifferentColumn(const LineDifference &difference)
{
    if (!difference.expected || !difference.actual)
        return 0;
    const QString &a = *difference.expected, &b = *difference.actual;
    const qsizetype common = qMin(a.size(), b.size());
    qsizetype column = 0;
    while (column < common && a[column] == b[column])
        ++column;
    return column;
}

// Cuts shownWidth characters from start and marks each cut end with "…". The start must not lie
// past the line's end; differenceText passes at most the first different column.
QString quotedPiece(const QString &line, qsizetype start)
{
    // The cut comes before visible(), so the width counts the line's own characters and a #13 is
    // not split.
    QString piece = visible(QStringView(line).mid(start, shownWidth));
    if (start > 0)
        piece.prepend(u'…');
    if (start + shownWidth < line.size())
        piece += u'…';
    return QStringLiteral("„%1”").arg(piece);
}

QString differenceText(const ProgramTestResult &result)
{
    const bool ofFile = !result.file.isEmpty();
    // For a wrong answer judgeTest leaves the difference out only when the file is missing or
    // cannot be read, so result.file has a name here.
    if (!result.difference)
        return QStringLiteral("brak pliku %1").arg(result.file);
    const LineDifference &difference = *result.difference;
    const qsizetype column = firstDifferentColumn(difference);
    // A difference at column 40 or before is shown from the line's start. At column 100 the piece
    // starts at 80 and covers columns 80 to 139. Both lines are cut at the same place.
    const qsizetype start = column > shownWidth - shownBefore ? column - shownBefore : 0;
    // "oczekiwano" takes the genitive (końca), "jest" the nominative (koniec). An absent line
    // means that this side had already ended.
    const QString expected = difference.expected ? quotedPiece(*difference.expected, start)
                                                 : ofFile ? QStringLiteral("końca pliku") : QStringLiteral("końca wyjścia");
    const QString actual = difference.actual ? quotedPiece(*difference.actual, start)
                                             : ofFile ? QStringLiteral("koniec pliku") : QStringLiteral("koniec wyjścia");
    const QString where = ofFile ? result.file + QStringLiteral(", wiersz %1").arg(difference.line)
                                 : QStringLiteral("wiersz %1").arg(difference.line);
    // One call fills all three places at once, so a "%1" printed by the program stays as it is.
    return QStringLiteral("%1: oczekiwano %2, jest %3").arg(where, expected, actual);
}

} // namespace

// The first check that applies settles the verdict. The result is filled on the way, so an early
// return carries what is known by then.
ProgramTestResult judgeTest(const ProgramTestCase &testCase, const ProgramRunEnd &end, const QString &runFolder,
                            Comparison comparison)
{
    ProgramTestResult result;
    result.name = testCase.name;
    result.elapsedMs = end.elapsedMs;
    // Fills the shared result and returns a copy. readExpected uses it for the filling alone, and
    // its caller then returns result.
    const auto verdict = [&result](ProgramTestResult::Verdict verdict, QString detail = {}) {
        result.verdict = verdict;
        result.detail = std::move(detail);
        return result;
    };
    if (!testCase.hasExpectation())
        return verdict(ProgramTestResult::Verdict::NoExpectation);
    if (end.failedToStart)
        return verdict(ProgramTestResult::Verdict::NotRun,
                       QStringLiteral("nie można uruchomić programu: %1").arg(end.startError));
    // The limits come before the signal and the exit code: a run that was stopped may carry those
    // as well, and would be told as a runtime error.
    if (end.timedOut)
        return verdict(ProgramTestResult::Verdict::TimeLimit);
    if (end.outputLimited)
        return verdict(ProgramTestResult::Verdict::OutputLimit);
    if (end.fileLimited)
        return verdict(ProgramTestResult::Verdict::FileLimit);
    if (end.crashed || end.exitCode != 0)
        return verdict(ProgramTestResult::Verdict::RuntimeError, runtimeErrorDetail(end));
    // An expected file that cannot be read says nothing about the program's answer, so the verdict
    // is NotRun. False tells the caller to return result at once.
    const auto readExpected = [&](const QString &path, QByteArray &bytes) {
        if (const QString reason = Platform::readRegularFile(path, bytes); !reason.isEmpty()) {
            verdict(ProgramTestResult::Verdict::NotRun,
                    QStringLiteral("nie można odczytać pliku %1: %2").arg(QFileInfo(path).fileName(), reason));
            return false;
        }
        return true;
    };
    if (!testCase.outputFile.isEmpty()) {
        QByteArray expected;
        if (!readExpected(testCase.outputFile, expected))
            return result;
        // Stores and tests in one step; a match leaves the difference empty.
        if ((result.difference = compared(expected, end.output, comparison)))
            return verdict(ProgramTestResult::Verdict::WrongAnswer);
    }
    // The loop goes over the expected files, so a file that the program left beyond these has no
    // effect on the verdict.
    if (!testCase.expectedFolder.isEmpty()) {
        const QDir expectedDir(testCase.expectedFolder), runDir(runFolder);
        for (const QString &file : filesIn(testCase.expectedFolder)) {
            QByteArray expected, actual;
            if (!readExpected(expectedDir.filePath(file), expected))
                return result;
            result.file = file;
            // A folder under that name counts as a missing file. The difference is still empty
            // here, since the comparisons before this one matched.
            if (!QFileInfo(runDir.filePath(file)).isFile() || !Platform::readRegularFile(runDir.filePath(file), actual).isEmpty())
                return verdict(ProgramTestResult::Verdict::WrongAnswer);
            if ((result.difference = compared(expected, actual, comparison)))
                return verdict(ProgramTestResult::Verdict::WrongAnswer);
        }
        result.file.clear();
    }
    return verdict(ProgramTestResult::Verdict::Passed);
}

QString testResultLine(const ProgramTestResult &result, const ProgramTestLimits &limits)
{
    using Verdict = ProgramTestResult::Verdict;
    QString text;
    switch (result.verdict) {
    case Verdict::Passed:
        text = QStringLiteral("zaliczony (%1 s)").arg(seconds(result.elapsedMs));
        break;
    case Verdict::WrongAnswer:
        text = QStringLiteral("zła odpowiedź — ") + differenceText(result);
        break;
    case Verdict::TimeLimit:
        // Milliseconds are thousandths of a second, so decimal() takes them as they are: 1500 is
        // "1,5".
        text = QStringLiteral("przekroczony czas (%1 s)").arg(decimal(limits.timeMs));
        break;
    case Verdict::OutputLimit:
        text = QStringLiteral("przekroczony rozmiar wyjścia (%1)").arg(sizeText(limits.outputBytes));
        break;
    case Verdict::FileLimit:
        text = QStringLiteral("przekroczony rozmiar pliku (%1)").arg(sizeText(limits.outputBytes));
        break;
    case Verdict::RuntimeError:
    case Verdict::NotRun:
        text = result.detail;
        break;
    case Verdict::NoExpectation:
        text = QStringLiteral("brak pliku %1.out ani folderu %1.expected").arg(result.name);
        break;
    }
    return QStringLiteral("test %1: %2").arg(result.name, text);
}

QString testSummaryLine(int passed, int total)
{
    // "z" takes the genitive: z 1 testu, z 2 testów, z 5 testów.
    return QStringLiteral("Zaliczono %1 z %2 %3.")
        .arg(passed)
        .arg(total)
        .arg(countedNounForm(total, u"testu", u"testów", u"testów"));
}

QString testFolderLine(const ProgramTestFolder &tests)
{
    QString line = QStringLiteral("Testy z folderu %1: %2, limit czasu %3 s")
                       .arg(tests.shownName, countedNoun(int(tests.cases.size()), u"test", u"testy", u"testów"),
                            decimal(tests.timeLimitMs));
    // The text is cut to 40 characters, and visible() turns line ends into #13 and #10, so the
    // message stays on one line.
    if (tests.unreadableLimit)
        line += QStringLiteral(" (plik limit nie podaje liczby sekund: „%1”)").arg(visible(tests.unreadableLimit->left(40)));
    return line + u'.';
}

// Each check rests on the one before: a program without a file has no folder beside it, and
// without a folder there are no cases to count.
std::optional<QString> noTestsLine(const QString &programSource, const ProgramTestFolder &tests)
{
    if (programSource.isEmpty())
        return QStringLiteral("Testy programu leżą w folderze obok jego pliku: zapisz program, aby go przetestować.");
    if (tests.path.isEmpty())
        return QStringLiteral("Obok programu nie ma folderu testów %1 ani testy.")
            .arg(QFileInfo(programSource).completeBaseName() + QStringLiteral(".testy"));
    if (tests.cases.isEmpty())
        return QStringLiteral("W folderze %1 nie ma testów (plików NAZWA.in i NAZWA.out).").arg(tests.shownName);
    return std::nullopt;
}

QString testsStoppedLine()
{
    return QStringLiteral("Testowanie zostało przerwane.");
}
