// SPDX-License-Identifier: GPL-3.0-or-later
// A script in place of the work directory's compiler driver, for the faults a real compiler does
// not make on demand.
#pragma once

#include "tests/support/TestFiles.h"
#include "workdir/WorkDirectory.h"

#include <QFile>

// An empty script leaves no driver at all.
inline void replaceCompiler(const WorkDirectory &work, const QByteArray &script)
{
    const QString driver = work.filePath(QStringLiteral("fpc"));
    QFile::remove(driver);
    if (script.isEmpty())
        return;
    writeFileBytes(driver, script);
    QFile::setPermissions(driver, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
