// SPDX-License-Identifier: GPL-3.0-or-later
// What a compile passes to the compiler on its command line, beside what fpc.cfg holds for all.
#pragma once

#include "compiler/CompilerMode.h"

#include <QString>
#include <QStringList>

struct CompileOptions {
    // The message file the compiler speaks from (-Fr); empty: its own English messages.
    QString messageFile;
    // Searched for units and include files (-Fu, -Fi) after the kit's units: the copies of units open in
    // other tabs first, then the document's folder; each empty for none (an untitled document has
    // no folder).
    QString openTabFolder;
    QString documentFolder;
    // Where compiled units go (-FU); empty: beside their sources.
    QString unitOutputFolder;
    // For the debugger: the debugging information GDB reads and no optimisation (-g -gw3 -O-), so
    // that every line is a step.
    bool debugging = false;
    // Searched for units before anything else (-Fu): the kit's own unit folders, so that a file
    // beside the program named as one of the kit's units (crt.pas, vornikturbo.pas in a shared
    // folder) never takes its place.
    QStringList kitUnitFolders = {};
    // Not for the compiler: the files of the document's folder that the kit's units hide, by
    // their names, for the output pane to say.
    QStringList hiddenByKit = {};
    // The mode the program is compiled in unless it names its own (-M, after fpc.cfg's -Mtp).
    CompilerMode mode = CompilerMode::TurboPascal;
    // Compiled and assembled but not linked (-Cn): whether the text compiles, with no program made.
    bool withoutLinking = false;
    // Where the program goes (-FE), and with it the link script and ppas.sh that a compile without
    // linking writes; empty: beside the source.
    QString executableFolder = {};
};

// The kit's Polish message file in a program folder given with its trailing separator.
QString polishMessageFilePath(const QString &programFolder);

// The options, then the source file last.
QStringList compilerArguments(const CompileOptions &options, const QString &sourcePath);
