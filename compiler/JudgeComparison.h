// SPDX-License-Identifier: GPL-3.0-or-later
// A program's output against the expected one, as judges compare them, and how the texts of a
// test are read: the program speaks code page 852, the test's files are read by the document rule.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

enum class Comparison {
    // Lines after removing trailing blanks (spaces, tabs) and the line break's style (CR LF, LF);
    // empty lines at the end do not count.
    Judge,
    // Every character, line breaks and the end's included.
    Exact,
};

// The first line, 1-based, where the two texts differ: each line's text as it stands after what
// the comparison removes, or none where that text has already ended.
struct LineDifference {
    int line = 0;
    std::optional<QString> expected;
    std::optional<QString> actual;

    bool operator==(const LineDifference &) const = default;
};

// Nothing when the texts are the same for the comparison.
std::optional<LineDifference> firstDifference(QStringView expected, QStringView actual, Comparison comparison);

// The text of a file of the test (an expected output, an input, arguments) in the encoding its
// bytes are read in when opened as a document (code page 852, 1250 or UTF-8, documentReading),
// without a byte-order mark.
QString textByDocumentRule(QByteArrayView bytes);

// The text of what a program wrote: code page 852, as its strings are.
QString programOutputText(QByteArrayView bytes);

// A test's input as the program is to read it: the bytes in code page 852, converted from the
// encoding they are read in by the document rule (unchanged when that is 852); a character that
// code page lacks becomes "_".
QByteArray programInputBytes(QByteArrayView bytes);
