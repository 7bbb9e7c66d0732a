// SPDX-License-Identifier: GPL-3.0-or-later
// The processes of a process group that still run, read from /proc, for tests that check that
// nothing a program started is left behind.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

// The members of the group, zombies left out (they have ended; their parent has not reaped them).
inline QList<qint64> runningProcessesOfGroup(qint64 group)
{
    QList<qint64> members;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid pgrp …": the name may hold blanks and parentheses.
        const QByteArray fields = stat.readAll();
        const QList<QByteArray> after = fields.mid(fields.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 2 && after[0] != "Z" && after[2].toLongLong() == group)
            members << pid;
    }
    return members;
}
