// SPDX-License-Identifier: GPL-3.0-or-later
// A program's test cases: the folder beside its file that holds them, each case's files by its
// name, in the order of the names, the folder's time limit, and a case's arguments.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// One test: the files of NAME in the test folder, each an absolute path, empty when absent.
struct ProgramTestCase {
    QString name;
    QString inputFile;      // NAME.in: standard input (none: the program reads the end at once)
    QString outputFile;     // NAME.out: the standard output expected
    QString argumentsFile;  // NAME.args: the command line's arguments
    QString filesFolder;    // NAME.files/: copied into the folder where the program runs
    QString expectedFolder; // NAME.expected/: files the program must leave there

    // Whether the case says what the program must give: an expected output or expected files.
    bool hasExpectation() const { return !outputFile.isEmpty() || !expectedFolder.isEmpty(); }
};

inline constexpr int defaultTestTimeLimitMs = 5000;

struct ProgramTestFolder {
    QString path;      // absolute, no trailing separator; empty when the program has none
    QString shownName; // "zadanie.testy" or "testy", as the output pane names it
    QList<ProgramTestCase> cases;
    int timeLimitMs = defaultTestTimeLimitMs;
    // The limit file's text when it holds no time this takes (the default applies then).
    std::optional<QString> unreadableLimit;
};

// The tests of the program whose source is at programSource: the folder "<name>.testy" beside it
// (zadanie.pas: zadanie.testy), else the folder "testy" beside it, shared by the programs of that
// folder. A case is a name that one of NAME.in, NAME.out, NAME.args (files), NAME.files and
// NAME.expected (folders) gives; the cases follow testNameLess. The folder's file "limit" gives the
// time limit in seconds.
ProgramTestFolder findProgramTests(const QString &programSource);

// The time limit a limit file's text gives: seconds, a whole or a decimal number (a comma or a dot
// before the fraction), blanks and line breaks around it; nothing for any other text, for zero and
// for more than an hour.
std::optional<int> timeLimitMsFrom(QByteArrayView text);

// Names in the order a person numbers them: runs of digits compare by their value ("2" before
// "10", "test9" before "test10"), the rest as text; names equal so compare as text.
bool testNameLess(QStringView a, QStringView b);

// The arguments that a NAME.args file's text gives (read by the document rule): words separated
// by blanks or line breaks, a word in double quotes kept whole with its blanks.
QStringList testArgumentsFrom(QByteArrayView text);
