// SPDX-License-Identifier: GPL-3.0-or-later
// The names that a compile's files are shown by where the student reads: the compiler's input and
// the work directory's folders, which the compiler's messages, a program's backtrace and the
// debugger name, given as the document and the folders they stand for.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class ShownNames {
public:
    // The work directory's path without its trailing separator; a path inside it may be named in
    // full (with any number of separators after it) or relative to it, as the compiler names it.
    ShownNames() = default;
    explicit ShownNames(const QString &workDirectory) : m_workDirectory(workDirectory) {}

    // A file or, ending with "/", a folder of the work directory, relative to it ("source.pas",
    // "folders/c40e06ed/"), and what it is shown as: for a folder, what every path under it
    // begins with instead. shownInFull is what a full path of it is shown as; empty: `shown`.
    void add(const QString &relativePath, const QString &shown, const QString &shownInFull = {});

    // The text with each path named above, where it stands as a whole path (not inside a longer
    // name), replaced; any other full path into the work directory loses the directory, so
    // that the file is named by its name there. The longest name given wins.
    QString shown(const QString &text) const;

    bool isEmpty() const { return m_names.isEmpty() && m_workDirectory.isEmpty(); }

    // The bytes of a names file: the work directory, then each name's three texts, in UTF-8, each
    // ended by a NUL (no path holds one); and the names that such bytes give back, as many as
    // they hold whole.
    QByteArray text() const;
    static ShownNames read(QByteArrayView bytes);

    bool operator==(const ShownNames &) const = default;

    // The names file that Vornik writes beside a file of the work directory that a run terminal
    // is given (the run link, the debugging mode's file): that path and ".names".
    static QString filePathBeside(const QString &path) { return path + QStringLiteral(".names"); }
    // The names of such a file, which is removed once read; none when there is no such file or
    // it cannot be read.
    static ShownNames takeBeside(const QString &path);

private:
    struct Name {
        QString path;
        QString shown;
        QString shownInFull;
        bool operator==(const Name &) const = default;
    };
    // The name at `at` of the text and its length, or -1.
    qsizetype match(const QString &text, qsizetype at, QString &replacement) const;

    QString m_workDirectory;
    QList<Name> m_names;
};
