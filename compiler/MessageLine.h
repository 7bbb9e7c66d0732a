// SPDX-License-Identifier: GPL-3.0-or-later
// Any line of the output pane that names a place in source.pas takes the caret there, as the
// first-error locator does for the first line.
#pragma once

#include <QString>

class ErrorMark;

// When `line` begins with "source.pas(", a line number, optionally "," and a column number, and
// ")", shows the error's mark there with the first-error locator's own steps (ErrorMark::show) and returns true; a message without a column takes column 1. Any
// other line changes nothing and returns false: it raises no error either.
bool locateMessageLine(ErrorMark &mark, const QString &line);
