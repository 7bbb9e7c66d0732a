// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the compiled program in a terminal emulator, through Vornik's wait mode that holds the
// terminal open once the program has ended.
#pragma once

#include "compiler/ProgramLauncher.h"

#include <QProcessEnvironment>
#include <QStringList>

// What a started program runs in: the system's environment in a UTF-8 locale, and its title in
// VORNIK_PROGRAM_TITLE, where the kit's graph unit reads it (the program itself runs from a run
// link whose name means nothing to the user).
QProcessEnvironment programEnvironment(const QString &title);

class TerminalLauncher : public ProgramLauncher {
public:
    // programFolder holds the vornik executable and ends with its separator. A relative path in
    // $TERMINAL is taken from the current folder at this moment, the program's start.
    explicit TerminalLauncher(const QString &programFolder);

    // Runs TERMINAL [options] [title option, title] -e <program folder>vornik --run-and-wait
    // <program>, arguments as a list (no shell), in workingDirectory, with the terminal that Platform::findTerminalEmulator
    // names, in a UTF-8 locale so that the wait mode relays the program's code page 852 and the
    // terminal shows UTF-8, in the program's environment (programEnvironment).
    ProgramStart start(const QString &program, const QString &workingDirectory, const QString &title) override;
    // The wait mode is asked to write its report: "--report" and reportFile follow the program.
    ProgramStart startReporting(const QString &program, const QString &workingDirectory, const QString &title,
                                const QString &reportFile) override;
    // The same terminal running Vornik with the wait mode's arguments given (e.g. its debugging
    // mode) in place of --run-and-wait and the program.
    ProgramStart startWaitMode(const QStringList &arguments, const QString &workingDirectory, const QString &title);

private:
    QString m_programFolder;
    QString m_startFolder;
};
