// SPDX-License-Identifier: GPL-3.0-or-later
// Ending processes on Windows: one at once, or a command with all it started, gathered in a job
// object from its first instruction; and the debugging terminal, which this build has not.
#include "platform/Platform.h"

#include "platform/HandleWindows.h"

#include <QHash>
#include <QProcess>

#include <cstring>
#include <tlhelp32.h>

using namespace WindowsPlatform;

namespace {

// The jobs of the commands that run, by the process id that killProcessGroup is given.
QHash<qint64, HANDLE> &jobs()
{
    static QHash<qint64, HANDLE> byProcess;
    return byProcess;
}

void resumeThreadsOf(DWORD pid)
{
    const Handle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot)
        return;
    THREADENTRY32 entry {};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot.get(), &entry); more; more = ::Thread32Next(snapshot.get(), &entry)) {
        if (entry.th32OwnerProcessID != pid)
            continue;
        const Handle thread(::OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID));
        if (thread)
            ::ResumeThread(thread.get());
    }
}

QString notInThisBuild()
{
    return QString::fromLocal8Bit(std::strerror(ENOSYS));
}

} // namespace

namespace Platform {

DebugTerminalEnd relayDebugTerminal(const char *, const TerminalRelay &, const std::function<void(QByteArrayView)> &,
                                    qint64)
{
    return {DebugTerminalEnd::Failure::Terminal, std::strerror(ENOSYS), {}};
}

int openDebugTerminalEnd(const QString &, QString &reason)
{
    reason = notInThisBuild();
    return -1;
}

void sendDebugTerminalEnd(int, const QByteArray &) {}

QString endDebugTerminal(const QString &, const QByteArray &)
{
    return notInThisBuild();
}

void killProcess(qint64 pid)
{
    if (pid <= 0)
        return;
    const Handle process(::OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(pid)));
    if (process)
        ::TerminateProcess(process.get(), 1);
}

void leadOwnProcessGroup() {}

void prepareProcessGroup(QProcess &process)
{
    // Suspended until it is in its job: nothing it starts can escape. Without a console, not even
    // a hidden one (QProcess's CREATE_NO_WINDOW): Free Pascal's runtime would recode every message
    // it writes from the ANSI code page into the console's, and its UTF-8 would not reach the pipe.
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
        arguments->flags = (arguments->flags & ~DWORD(CREATE_NO_WINDOW)) | DETACHED_PROCESS | CREATE_SUSPENDED;
    });
}

qint64 startedProcessGroup(QProcess &process)
{
    const qint64 pid = process.processId();
    if (pid <= 0)
        return 0;
    const Handle child(::OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(pid)));
    HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    if (job && child && ::AssignProcessToJobObject(job, child.get())) {
        jobs().insert(pid, job);
    } else if (job) {
        ::CloseHandle(job);
    }
    resumeThreadsOf(DWORD(pid));
    return pid;
}

void killProcessGroup(qint64 pid)
{
    if (pid <= 0)
        return;
    if (const HANDLE job = jobs().value(pid))
        ::TerminateJobObject(job, 1);
    else
        killProcess(pid);
}

void releaseProcessGroup(qint64 pid)
{
    if (const HANDLE job = jobs().take(pid))
        ::CloseHandle(job);
}

} // namespace Platform
