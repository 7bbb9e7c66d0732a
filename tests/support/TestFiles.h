// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers shared by the tests: whole files, error texts, a file that cannot be read, a disk
// that fills up.
#pragma once

#include "base/Error.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <csignal>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

// The write-only attribute of a kernel object: even root may not read it.
inline const QString writeOnlyFile = QStringLiteral("/sys/bus/cpu/uevent");

inline QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file %s", qPrintable(path));
}

// Runs an operation and returns the text of the error it throws.
template <typename Operation> QString errorOf(Operation &&operation)
{
    try {
        operation();
    } catch (const Error &error) {
        return error.text();
    }
    return QStringLiteral("<no error>");
}

// Files may grow no larger than the limit while it lives: a full disk that root cannot pass.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// The names of the files created in a folder (not in its subfolders) while the object lives.
class CreatedNames {
public:
    explicit CreatedNames(const QString &folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd < 0 || inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE) < 0)
            qFatal("cannot watch the folder %s", qPrintable(folder));
    }
    ~CreatedNames() { ::close(m_fd); }
    CreatedNames(const CreatedNames &) = delete;
    CreatedNames &operator=(const CreatedNames &) = delete;

    // The names created since the last call, in order.
    QStringList take()
    {
        QStringList names;
        alignas(inotify_event) char buffer[16 * 1024];
        for (ssize_t size; (size = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0)
                    names << QFile::decodeName(event->name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return names;
    }

private:
    int m_fd;
};
