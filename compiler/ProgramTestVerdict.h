// SPDX-License-Identifier: GPL-3.0-or-later
// What one test of a program gave, judged from how its run ended, and the output pane's Polish
// lines for it and for the whole run.
#pragma once

#include "compiler/JudgeComparison.h"
#include "compiler/ProgramTestCases.h"

#include <QByteArray>
#include <QString>

#include <optional>

// How a tested program's run ended, as the runner saw it.
struct ProgramRunEnd {
    QByteArray output;      // standard output, whole unless the output limit stopped it
    QByteArray errorOutput; // the end of standard error, where a runtime error reports itself
    bool failedToStart = false;
    QString startError;     // the system's reason, when it could not start
    bool timedOut = false;  // stopped at the time limit
    bool outputLimited = false; // stopped at the output limit
    bool fileLimited = false;   // ended as a file it wrote grew past the limit
    bool crashed = false;   // ended by a signal, signalName tells which
    QByteArray signalName;  // "SIGSEGV"
    int exitCode = 0;
    qint64 elapsedMs = 0;
};

struct ProgramTestResult {
    enum class Verdict {
        Passed,
        WrongAnswer,  // difference (or a missing file) says where
        TimeLimit,
        OutputLimit,
        FileLimit,    // a file it wrote grew past the limit
        RuntimeError, // detail: the sentence
        NotRun,       // detail: why
        NoExpectation // the case has neither NAME.out nor NAME.expected
    };
    QString name;
    Verdict verdict = Verdict::Passed;
    qint64 elapsedMs = 0;
    // WrongAnswer: the file that differs, empty for standard output; a file that the program did
    // not leave has no difference.
    QString file;
    std::optional<LineDifference> difference;
    QString detail;

    bool passed() const { return verdict == Verdict::Passed; }
};

struct ProgramTestLimits {
    int timeMs = defaultTestTimeLimitMs;
    qint64 outputBytes = 10 * 1024 * 1024;
};

// The verdict on a case's run, whose folder runFolder holds what the program left: a run that did
// not end by itself, then a runtime error (an exit code other than 0), then standard output
// against NAME.out, then each file of NAME.expected (its subfolders too, in the order of the
// names) against the file of that name in runFolder. Texts are compared as the comparison says,
// the program's as code page 852, the expected ones by the document rule; equal bytes are always
// the same.
ProgramTestResult judgeTest(const ProgramTestCase &testCase, const ProgramRunEnd &end, const QString &runFolder,
                            Comparison comparison);

// "test 03: zaliczony (0,02 s)", "test 04: zła odpowiedź — wiersz 2: oczekiwano „12”, jest „11”",
// "test 05: przekroczony czas (5 s)", "test 06: błąd wykonania 201: wartość poza zakresem (wiersz 5)".
QString testResultLine(const ProgramTestResult &result, const ProgramTestLimits &limits);
// "Zaliczono 5 z 7 testów."
QString testSummaryLine(int passed, int total);
// The line before the results: "Testy z folderu zadanie.testy: 7 testów, limit czasu 5 s."
QString testFolderLine(const ProgramTestFolder &tests);
// Why there is nothing to test, or nothing at all when there is.
std::optional<QString> noTestsLine(const QString &programSource, const ProgramTestFolder &tests);
// "Testowanie zostało przerwane."
QString testsStoppedLine();
