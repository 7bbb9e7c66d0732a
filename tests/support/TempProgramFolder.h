// SPDX-License-Identifier: GPL-3.0-or-later
// A private program folder per test: its own config.cfg, the built compiler kit linked in. The
// work directories that programs of the folder left (a program that a test killed leaves its own,
// for a later start to recover) go with the folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();

    // The folder with its trailing "/", as the program sees its own folder.
    QString path() const;
    QString filePath(const QString &relative) const { return path() + relative; }

    void writeFile(const QString &relative, const QByteArray &bytes) const;
    QByteArray readFile(const QString &relative) const;
    bool exists(const QString &relative) const;

private:
    QTemporaryDir m_dir;
};
