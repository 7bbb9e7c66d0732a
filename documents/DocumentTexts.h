// SPDX-License-Identifier: GPL-3.0-or-later
// The texts the tab set shows: tab captions, the window title, the two save questions and its
// notes in the output pane.
#pragma once

#include "base/DocumentName.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The text after the last "\", "/" or ":" of the path, or the whole path without any of them.
QString fileNamePart(const QString &path);

// "Bez tytułu" for an untitled document (empty path), otherwise the path's file-name part.
QString tabCaption(const QString &path);

// "Vornik - " followed by the path exactly as stored, or "Vornik - Bez tytułu".
QString windowTitleFor(const QString &currentFileName);

// Asked before a changed tab is closed, and for each changed tab when the program quits.
QString closeQuestion(const QString &path);
QString quitQuestion(const QString &path);

// Said when an opened document is in code page 1250, as Windows editors write: it stays so.
QString windows1250Note(const QString &path);
// Said after a save that wrote "_" for characters that the document's code page (852 or 1250) lacks.
QString replacedOnSaveNote(const QString &path, int count, int firstLine, int codePage = 852);

// Asked at a save when another program changed the file since the tab read or saved it: Yes
// saves over it, No reads the file's version into the tab, Cancel saves nothing.
QString outsideChangeOnSaveQuestion(const QString &path);
// Asked when the window is activated again and another program changed the file of a tab; the
// second when the tab has unsaved changes, which a reload loses.
QString outsideChangeQuestion(const QString &path);
QString outsideChangeOverChangesQuestion(const QString &path);
// Said when a save is refused for a symbolic link at the document's path: one that was not there
// when the file was read, another user's in a folder that anyone may write, one that points at
// nothing.
QString linkSwappedInNote(const QString &path);
QString otherUsersLinkNote(const QString &path);
QString danglingLinkNote(const QString &path);

// Said when files are not opened, or a new document is not made, because 50 tabs are open.
QString tabLimitNote(const QStringList &paths);
QString newTabLimitNote();
// Said when the command line names 50 files or more, of which none is opened.
QString argumentLimitNote(int count);

// The bytes of a name as text: what is UTF-8 as its characters, any other byte as "\xB1".
QString shownBytes(QByteArrayView bytes);
// Said for a command-line argument that names a file by bytes that are no text in the file-name
// encoding: no path of the program reaches that file.
QString unnamedArgumentNote(QByteArrayView argument);
