// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/TerminalLauncher.h"

#include "platform/Platform.h"

#include <QDir>
#include <QProcess>

// insert() replaces a title inherited from the system's environment. DebugSession starts GDB with
// this environment too, and the program gets it from there.
QProcessEnvironment programEnvironment(const QString &title)
{
    QProcessEnvironment environment = Platform::withUtf8Locale(QProcessEnvironment::systemEnvironment());
    environment.insert(QStringLiteral("VORNIK_PROGRAM_TITLE"), title);
    return environment;
}

// The current folder is noted here and handed to Platform::findTerminalEmulator at each start, so
// a later change of folder does not alter how a relative $TERMINAL is read.
TerminalLauncher::TerminalLauncher(const QString &programFolder)
    : m_programFolder(programFolder), m_startFolder(QDir::currentPath())
{
}

// With an empty report file startReporting leaves "--report" out.
ProgramStart TerminalLauncher::start(const QString &program, const QString &workingDirectory,
                                     const QString &title)
{
    return startReporting(program, workingDirectory, title, {});
}

ProgramStart TerminalLauncher::startReporting(const QString &program, const QString &workingDirectory,
                                              const QString &title, const QString &reportFile)
{
    QStringList waitMode{QStringLiteral("--run-and-wait"), program};
    if (!reportFile.isEmpty())
        waitMode << QStringLiteral("--report") << reportFile;
    return startWaitMode(waitMode, workingDirectory, title);
}

// Tries the platform's own console window first, then a terminal emulator. The lines may hold a
// message even when started is true: an unusable TERMINAL is told although another terminal was
// found and started.
ProgramStart TerminalLauncher::startWaitMode(const QStringList &arguments, const QString &workingDirectory,
                                             const QString &title)
{
    const QString waitModeProgram = m_programFolder + QStringLiteral("vornik") + Platform::executableSuffix();
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.setProcessEnvironment(programEnvironment(title));
    // Otherwise the detached process would inherit Vornik's own standard input.
    process.setStandardInputFile(QProcess::nullDevice());
    ProgramStart outcome;
    // A system whose console windows are its own needs no terminal emulator.
    if (Platform::prepareConsoleWindow(process)) {
        process.setProgram(waitModeProgram);
        process.setArguments(arguments);
        // Detached, so the window lives on when this local QProcess goes. True says that the
        // process started, not how the program fared.
        outcome.started = process.startDetached();
        if (!outcome.started)
            outcome.lines = QStringLiteral("Nie można uruchomić programu %1: %2").arg(waitModeProgram, process.errorString());
        return outcome;
    }
    const Platform::TerminalEmulator terminal = Platform::findTerminalEmulator(m_startFolder);
    QStringList lines;
    if (!terminal.unusableTerminalVariable.isEmpty())
        lines << QStringLiteral("Zmienna TERMINAL nie wskazuje programu, który można uruchomić: %1")
                     .arg(terminal.unusableTerminalVariable);
    if (terminal.program.isEmpty()) {
        lines << QStringLiteral("Nie można uruchomić programu: nie znaleziono emulatora terminala "
                                "(sprawdzono zmienną TERMINAL, x-terminal-emulator i xterm).");
    } else {
        process.setProgram(terminal.program);
        // The window is named after the program, not after the terminal.
        QStringList titled = terminal.options;
        if (!terminal.titleOption.isEmpty())
            titled << terminal.titleOption << title;
        // "-e" comes after the terminal's own options, since what follows it is the command to
        // run. Each argument is a separate list item, so spaces in a path need no quoting.
        process.setArguments(titled + QStringList{QStringLiteral("-e"), waitModeProgram} + arguments);
        outcome.started = process.startDetached();
        if (!outcome.started)
            lines << QStringLiteral("Nie można uruchomić terminala %1: %2").arg(terminal.program, process.errorString());
    }
    outcome.lines = lines.join(QLatin1Char('\n'));
    return outcome;
}
