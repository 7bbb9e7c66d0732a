// SPDX-License-Identifier: GPL-3.0-or-later
// How the run command starts the compiled program: the seam between the command and the terminal.
#pragma once

#include <QString>

// What starting the program gives the output pane.
struct ProgramStart {
    bool started = false;
    // Why the program could not be started, or what was noticed on the way when it was (one
    // line each), or nothing.
    QString lines;
};

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;

    // Starts program in workingDirectory and returns at once, without waiting for it. title is
    // the name it is shown by (programTitleFor), which its graphics window takes.
    virtual ProgramStart start(const QString &program, const QString &workingDirectory,
                               const QString &title) = 0;
    // The same, and once the program is over, how it ended is written to reportFile (RunReport),
    // by a launcher that can tell; this one cannot, and starts it all the same.
    virtual ProgramStart startReporting(const QString &program, const QString &workingDirectory,
                                        const QString &title, const QString &reportFile)
    {
        Q_UNUSED(reportFile);
        return start(program, workingDirectory, title);
    }
};
