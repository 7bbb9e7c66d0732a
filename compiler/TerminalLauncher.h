// Starts the compiled program in a terminal emulator, through Vornik's wait mode that holds the
// terminal open once the program has ended.
#pragma once

#include "compiler/ProgramLauncher.h"

class TerminalLauncher : public ProgramLauncher {
public:
    // programFolder holds the vornik executable and ends with its separator.
    explicit TerminalLauncher(const QString &programFolder) : m_programFolder(programFolder) {}

    // Runs TERMINAL -e <program folder>vornik --run-and-wait <program>, arguments as a list (no
    // shell), in workingDirectory, with the terminal that Platform::findTerminalEmulator names.
    QString start(const QString &program, const QString &workingDirectory) override;

private:
    QString m_programFolder;
};
