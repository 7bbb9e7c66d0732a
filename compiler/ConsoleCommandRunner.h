// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one console program to its end and returns everything it wrote.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ConsoleCommandResult {
    QByteArray output;          // standard output and standard error merged in arrival order, whole
    int exitCode = 0;           // the program's exit code when it ended normally
    bool crashed = false;       // ended by a signal; exitCode then means nothing
    bool failedToStart = false; // never ran; startError holds the system's reason
    QString startError;
};

// Starts program with arguments (no shell: nothing is parsed or quoted) in workingDirectory, with
// standard input the null device, and returns when the program has ended. Output that a child of the
// program writes after the program itself has ended is not waited for.
//
// While it runs, a local event loop keeps windows repainting but holds off user input (keys, mouse,
// close requests); the handler that runs it is busy meanwhile (HandlerQueue), so that handlers
// still run one at a time. Runs on the main thread only.
ConsoleCommandResult RunConsoleCommand(const QString &program, const QStringList &arguments,
                                       const QString &workingDirectory);
