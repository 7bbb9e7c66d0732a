// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/RunReportWatcher.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

// Digests a document's text with SHA-256 and waits for the report files of started runs. expect
// queues a file and watches its folder; a change there, or the timer where watching fails, leads
// to check, which reads and deletes each report that has come and emits it with its origin.
QByteArray runTextDigest(const QByteArray &text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256);
}

RunReportWatcher::RunReportWatcher(QObject *parent) : QObject(parent), m_folders(this), m_poll(this)
{
    m_poll.setInterval(500);
    connect(&m_folders, &QFileSystemWatcher::directoryChanged, this, &RunReportWatcher::check);
    connect(&m_poll, &QTimer::timeout, this, &RunReportWatcher::check);
}

void RunReportWatcher::expect(const QString &reportFile, const RunOrigin &origin)
{
    // Queued first, because watchFolders and check both work from m_pending.
    m_pending.append({reportFile, origin});
    watchFolders();
    // The program may have ended before the folder was watched.
    check();
}

void RunReportWatcher::watchFolders()
{
    bool polled = false;
    for (const Pending &pending : std::as_const(m_pending)) {
        const QString folder = QFileInfo(pending.reportFile).absolutePath();
        // addPath also returns false for a folder already watched, which would start the timer
        // needlessly; hence the look at directories() first.
        if (!m_folders.directories().contains(folder) && !m_folders.addPath(folder))
            polled = true;
    }
    if (polled)
        m_poll.start();
}

void RunReportWatcher::check()
{
    // The wait mode renames a whole file into place, so a report that is there is complete.
    for (qsizetype at = 0; at < m_pending.size();) {
        QFile file(m_pending[at].reportFile);
        if (!file.open(QIODevice::ReadOnly)) {
            ++at;
            continue;
        }
        const RunReport report = readRunReport(file.readAll());
        file.close();
        file.remove();
        // Taken off the list before the signal, so a receiver that calls expect, and so check,
        // does not meet this entry again. The next entry moves into this index, so it is not
        // advanced.
        const RunOrigin origin = m_pending.takeAt(at).origin;
        emit reportArrived(report, origin);
    }
    // With nothing pending, the timer and the folder watches are released; the next expect sets
    // them up again.
    if (m_pending.isEmpty()) {
        m_poll.stop();
        if (!m_folders.directories().isEmpty())
            m_folders.removePaths(m_folders.directories());
    }
}
