// SPDX-License-Identifier: GPL-3.0-or-later
// The work directory's folders that a compile of several files uses: the compiled units of each
// document folder, and the copies of units changed in other tabs.
#pragma once

#include "compiler/CompilerArguments.h"

#include <QByteArray>
#include <QMap>
#include <QString>

class WorkDirectory;

// "<work>/units/<a name for the folder>": the compiler's .ppu and .o files for programs of that
// document folder ("untitled" for an untitled document), never beside the student's files. Each
// folder has its own, so that a unit of one folder is never taken for its namesake in another;
// and a compile for the debugger has its own ("<name>-debug"), since the compiler does not build
// a unit again for other options: a unit compiled for F9 would lack what the debugger reads. For
// the same reason each mode but Turbo Pascal's has its own ("<name>-fpc", "<name>-objfpc-debug"):
// a unit keeps the mode it was compiled in.
QString unitOutputFolder(const WorkDirectory &work, const QString &documentFolder, bool debugging = false,
                         CompilerMode mode = CompilerMode::TurboPascal);
// Makes a folder of the work directory, and its parent there, as folders of their own: a link
// planted in their place is removed, never followed.
void makeOwnWorkFolder(const QString &path);

// "<work>/open/<the same name>": the copies of that folder's units and include files changed in
// other tabs, for the units of that unit folder.
QString openTabFolder(const WorkDirectory &work, const QString &documentFolder, bool debugging = false,
                      CompilerMode mode = CompilerMode::TurboPascal);

// Makes the copies the only files of the open-tab folder and removes, from the unit folder, the
// compiled units whose copy came, changed or went: the compiler rebuilds each from the copy, or
// from its file once the copy is gone (a compiled unit keeps the source it was built from).
// A copy the same as last time is left as it was, its unit too. Throws Error "Cannot create file
// …" when a copy cannot be written.
void placeOpenTabCopies(const QString &folder, const QMap<QString, QByteArray> &copies, const QString &unitFolder);

// "<work>/folders/<the same name>": a link to the document folder, by which the compiler searches
// it. The compiler hands its search folders to the linker in a script where a quote in a path
// would end the name: the link's own path is the work directory's.
QString documentFolderLink(const WorkDirectory &work, const QString &documentFolder);

// The names of the files in documentFolder, but the document itself, that are named as a unit
// of the kit in programFolder (crt.pas, Graph.pp): the compiler takes the kit's unit for each.
QStringList filesHiddenByKitUnits(const QString &programFolder, const QString &documentFolder, const QString &document);

// What a compile of the active document passes to the compiler: the kit's unit folders first, the Polish message file when
// polish, the document's folder through its link (none for an untitled document, whose
// currentFileName is empty), its unit folder (made here) and the copies of its changed neighbours
// (placed here), each of them the debugger's own when debugging and the mode's own, in that mode.
CompileOptions prepareCompile(const WorkDirectory &work, const QString &programFolder, const QString &currentFileName,
                              bool polish, const QMap<QString, QByteArray> &openCopies, bool debugging = false,
                              CompilerMode mode = CompilerMode::TurboPascal);
