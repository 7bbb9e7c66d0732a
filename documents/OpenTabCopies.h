// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the other open tabs that the compiler must read in place of their files: a unit or
// an include file beside the program, changed in its tab and not saved.
#pragma once

#include "documents/DocumentState.h"
#include "workdir/WorkDirectory.h"

#include <QByteArray>
#include <QMap>
#include <QString>

// The code page 852 text of a tab buffer in its tab's disk format, as the compiler reads its
// input: a code page 852 buffer as it is; a UTF-8 or code page 1250 one (a UTF-8 one without its
// byte-order mark) converted as F9 converts such a document.
QByteArray compileTextOfBuffer(const QByteArray &buffer, const DiskFormat &format);

// By file name, the compile text of every tab but the active one whose document lies in folder
// (compared by canonical path) and is changed or not in code page 852, read from its buffer file;
// a tab whose buffer cannot be read is left out, and the compiler reads its file.
QMap<QString, QByteArray> openTabCopies(const DocumentState &state, int tabCount, int activePosition,
                                        const WorkDirectory &work, const QString &folder);
