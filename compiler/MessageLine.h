// SPDX-License-Identifier: GPL-3.0-or-later
// Any line of the output pane that names a place in source.pas takes the caret there, as the
// first-error locator does for the first line.
#pragma once

#include <QString>

class Editor;

// When `line` begins with "source.pas(", a line number, optionally "," and a column number, and
// ")", puts the caret there with the first-error locator's own steps (its column rule, its red
// mark, errorLineShown set) and returns true; a message without a column takes column 1. Any
// other line changes nothing and returns false: it raises no error either.
bool locateMessageLine(Editor &edit, const QString &line, bool &errorLineShown);
