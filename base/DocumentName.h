// SPDX-License-Identifier: GPL-3.0-or-later
// The name a document is shown by, shared by everything that names documents.
#pragma once

#include <QString>

// "Bez tytułu": the tab caption, the window title's name and the program title of an untitled
// document.
QString untitledCaption();

// The file name of the document at the path ("Bez tytułu" when untitled): what the pane, the run
// terminal and the debugger show in place of the compile copy's name.
QString documentShownName(const QString &path);
