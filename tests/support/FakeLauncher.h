// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the run terminal through the launcher seam: keeps what each start asked for, and
// runs the program as the test needs it, so that the test can read what the program printed.
#pragma once

#include "compiler/ProgramLauncher.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <memory>
#include <vector>

class FakeLauncher : public ProgramLauncher {
public:
    enum class Runs {
        // Each program to its end at once, its output in `outputs`.
        ToTheEnd,
        // Each as its own child, left running: `output(n)` waits for it.
        InBackground,
        // Not at all, as a terminal that has not come round to it yet.
        Never,
    };
    explicit FakeLauncher(Runs runs = Runs::ToTheEnd) : runs(runs) {}

    ProgramStart start(const QString &program, const QString &workingDirectory, const QString &title) override;
    ProgramStart startReporting(const QString &program, const QString &workingDirectory, const QString &title,
                                const QString &reportFile) override;

    // Everything the n-th started program printed, once it has ended.
    QByteArray output(std::size_t n);

    struct Started {
        QString program;
        QString workingDirectory;
        QString title;
        // Only for Runs::InBackground.
        std::unique_ptr<QProcess> process;
    };
    Runs runs;
    std::vector<Started> started;
    // What the programs run to their end printed, in the order started.
    QList<QByteArray> outputs;
    // Where each run's report was asked for, for the test to write.
    QStringList reportFiles;
};

// Runs a program to its end, its input empty, and returns what it printed.
QByteArray runToTheEnd(const QString &program, const QString &folder);
