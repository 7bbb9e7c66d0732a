// SPDX-License-Identifier: GPL-3.0-or-later
// The names a compile's files are shown by in the output pane, the run terminal and the debugger:
// the document's own for the compiler's input, the real folder for the work directory's links and
// copies of it, the program folder for the compiler kit.
#pragma once

#include "base/DocumentName.h"
#include "terminal/ShownNames.h"

#include <QString>

class WorkDirectory;

// The compiler's input for a program: "source.pas" in the work directory.
QString programSourceName();
// The compiler's input for a unit of that name: "unit/" and the name the compiler accepts it by
// (unitSourceFileName), in a folder of its own that no program's compile searches.
QString unitSourcePath(const QByteArray &unitName);

// The names of a compile of the active document whose input is inputPath (relative to the work
// directory): the input, named in full or by its file name as the compiler names it, is the
// document (its name, or in full its path); the document folder's link and its open-tab copies,
// for F9 and for the debugger, are that folder; the compiled form of the input goes by the
// document's name; the kit's driver and compiler are the program folder's.
ShownNames compileShownNames(const WorkDirectory &work, const QString &programFolder, const QString &currentFileName,
                             const QString &inputPath);

// A line of the output pane as the message locators read it: a line that begins with the
// document's shown name and "(" (a message about the compiled document) begins with
// "source.pas(" instead; any other line is given back as it is.
QString locatorLine(const QString &line, const QString &documentShownName);
