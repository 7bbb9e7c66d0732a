// SPDX-License-Identifier: GPL-3.0-or-later
// What F9 and Ctrl+F9 write in the output pane when the compiler has nothing to say.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// F9's success: the executable lies beside the document, or, for an untitled one, in the program
// folder.
QString programCompiledNote(bool untitled);
// Ctrl+F9's success, before the program's own start lines.
QString programCompiledAndStartedNote();
// F9 on a unit.
QString unitCompiledNote(const QByteArray &unit);
// Ctrl+F9 or F8 on a unit: a unit runs through the open programs that use it, named here.
QString unitRunsThroughProgramsNote(const QByteArray &unit, const QStringList &programs);
