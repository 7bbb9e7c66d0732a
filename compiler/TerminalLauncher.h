// Starts the compiled program in a terminal emulator, through Vornik's wait mode that holds the
// terminal open once the program has ended.
#pragma once

#include "compiler/ProgramLauncher.h"

class TerminalLauncher : public ProgramLauncher {
public:
    // programFolder holds the vornik executable and ends with its separator. A relative path in
    // $TERMINAL is taken from the current folder at this moment, the program's start.
    explicit TerminalLauncher(const QString &programFolder);

    // Runs TERMINAL [options] -e <program folder>vornik --run-and-wait <program>, arguments as a
    // list (no shell), in workingDirectory, with the terminal that Platform::findTerminalEmulator
    // names, in a UTF-8 locale so that the wait mode relays the program's code page 852 and the
    // terminal shows UTF-8.
    ProgramStart start(const QString &program, const QString &workingDirectory) override;
    // The same terminal running Vornik with the wait mode's arguments given (e.g. its debugging
    // mode) in place of --run-and-wait and the program.
    ProgramStart startWaitMode(const QStringList &arguments, const QString &workingDirectory);

private:
    QString m_programFolder;
    QString m_startFolder;
};
