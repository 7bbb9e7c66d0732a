// SPDX-License-Identifier: GPL-3.0-or-later
// A terminal emulator for tests, started as x-terminal-emulator is, "test-terminal [-T TITLE] -e
// COMMAND [ARGUMENT...]" (the title has no window to go to here): runs the
// command on a pseudo-terminal in its own environment, presses Enter once the run terminal's hold
// line is shown, and writes everything the command showed into the file that
// VORNIK_TEST_TERMINAL_OUTPUT names once the command has ended.
#include "tests/support/TerminalSession.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstring>

int main(int argc, char *argv[])
{
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "-T") == 0)
        first = 3;
    if (argc < first + 2 || std::strcmp(argv[first], "-e") != 0)
        return 2;
    QStringList command;
    for (int i = first + 1; i < argc; ++i)
        command << QFile::decodeName(argv[i]);
    TerminalSession::Setup setup;
    setup.locale.clear();
    setup.workingDirectory = QDir::currentPath();
    TerminalSession session(command, setup);
    if (session.waitForOutput(" Naciśnij Enter, aby zamknąć okno."))
        session.type("\r");
    session.waitForExit();
    QFile output(qEnvironmentVariable("VORNIK_TEST_TERMINAL_OUTPUT"));
    if (!output.open(QIODevice::WriteOnly) || output.write(session.output()) != session.output().size())
        return 1;
    return 0;
}
