#include "compiler/TerminalLauncher.h"

#include "platform/Platform.h"

#include <QProcess>

QString TerminalLauncher::start(const QString &program, const QString &workingDirectory)
{
    const QString terminal = Platform::findTerminalEmulator();
    if (terminal.isEmpty())
        return QStringLiteral("Nie można uruchomić programu: nie znaleziono emulatora terminala "
                              "(sprawdzono zmienną TERMINAL, x-terminal-emulator i xterm).");
    QProcess process;
    process.setProgram(terminal);
    process.setArguments({QStringLiteral("-e"),
                          m_programFolder + QStringLiteral("vornik") + Platform::executableSuffix(),
                          QStringLiteral("--run-and-wait"), program});
    process.setWorkingDirectory(workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        return QStringLiteral("Nie można uruchomić terminala %1: %2").arg(terminal, process.errorString());
    return {};
}
