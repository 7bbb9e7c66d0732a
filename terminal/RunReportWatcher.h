// SPDX-License-Identifier: GPL-3.0-or-later
// Waits, without blocking, for the reports that the run terminal's wait mode writes into the work
// directory when a program started by Ctrl+F9 is over.
#pragma once

#include "terminal/RunReport.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

// The document a run was started from, as it stood: its path (empty when untitled) and a digest
// of its text, to tell whether the report's line still means the same line.
struct RunOrigin {
    QString document;
    QByteArray textDigest;
};

// The digest kept in RunOrigin of a document's text.
QByteArray runTextDigest(const QByteArray &text);

class RunReportWatcher : public QObject {
    Q_OBJECT
public:
    explicit RunReportWatcher(QObject *parent = nullptr);

    // Watches for reportFile (its folder must exist). When it appears whole, it is read, removed,
    // and reportArrived says it, once.
    void expect(const QString &reportFile, const RunOrigin &origin);
    qsizetype pendingCount() const { return m_pending.size(); }

signals:
    void reportArrived(const RunReport &report, const RunOrigin &origin);

private:
    void check();
    void watchFolders();

    struct Pending {
        QString reportFile;
        RunOrigin origin;
    };
    QList<Pending> m_pending;
    QFileSystemWatcher m_folders;
    // Where a folder cannot be watched (no inotify watches left), it is looked at twice a second.
    QTimer m_poll;
};
