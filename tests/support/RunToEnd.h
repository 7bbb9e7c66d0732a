// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a console program to its end for a test, as the window's commands run it, and returns
// what it wrote.
#pragma once

#include "compiler/ConsoleCommandRunner.h"

#include <QEventLoop>

inline ConsoleCommandResult runToEnd(const QString &program, const QStringList &arguments,
                                     const QString &workingDirectory)
{
    ConsoleCommand command;
    ConsoleCommandResult result;
    QEventLoop loop;
    QObject::connect(&command, &ConsoleCommand::finished, &loop, [&](const ConsoleCommandResult &ended) {
        result = ended;
        loop.quit();
    });
    command.start(program, arguments, workingDirectory);
    loop.exec();
    return result;
}
