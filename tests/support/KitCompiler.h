// SPDX-License-Identifier: GPL-3.0-or-later
// The compiler kit of a private program folder, made ready in a work directory of its own as
// start-up makes it, for tests and benchmarks that compile programs without a window.
#pragma once

#include "tests/support/TempProgramFolder.h"
#include "workdir/WorkDirectory.h"

#include <QByteArray>
#include <QString>

class KitCompiler {
public:
    KitCompiler();

    // Compiles the source (code page 852, as F9 hands it over) and moves the program to target;
    // returns the compiler's output, empty when it compiled.
    QByteArray compile(const QByteArray &source, const QString &target);

    WorkDirectory &work() { return m_work; }

private:
    TempProgramFolder m_kit;
    WorkDirectory m_work;
};
