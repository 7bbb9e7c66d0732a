// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary folder of documents for one test: the files it writes, the paths of others.
#pragma once

#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

class DocumentsFolder {
public:
    DocumentsFolder()
    {
        if (!m_dir.isValid())
            qFatal("cannot create a temporary documents folder");
    }

    QString path() const { return m_dir.path(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Writes the file (and the folders it lies in) and returns its path.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        writeFileBytes(file, bytes);
        return file;
    }

private:
    QTemporaryDir m_dir;
};
