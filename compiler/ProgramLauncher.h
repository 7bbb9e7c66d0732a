// How the run command starts the compiled program: the seam between the command and the terminal.
#pragma once

#include <QString>

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;

    // Starts program in workingDirectory and returns at once, without waiting for it. Returns
    // the output pane's line when it could not be started, or an empty text when it was.
    virtual QString start(const QString &program, const QString &workingDirectory) = 0;
};
