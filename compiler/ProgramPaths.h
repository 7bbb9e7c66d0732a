// SPDX-License-Identifier: GPL-3.0-or-later
// Where a compiled program is written and in which folder it runs.
#pragma once

#include <QString>

// The executable written next to a document: the text after the last "." of the document's file
// name, dot included, gives way to executableSuffix ("" here, ".exe" on Windows), so zad1.pas
// gives zad1 (zad1.exe). A file name without an extension (none, or a leading dot only), and one
// whose executable would be the document itself, get ".bin" appended instead: the executable
// never replaces the source. Paths use "/" as Qt gives them.
QString executablePathFor(const QString &documentPath, const QString &executableSuffix);

// The name a started program is shown by, the title of its graphics window: the document's file
// name without its extension (the same extension rule as above), or "Bez tytułu" for an untitled
// document.
QString programTitleFor(const QString &documentPath);

// The folder a started program runs in: the document's folder, or the program folder (given with
// its trailing separator) for an untitled document; without a trailing separator, except that a
// file-system root keeps it. A relative document path is taken from the current folder.
QString programWorkingDirectory(const QString &documentPath, const QString &programFolder);
