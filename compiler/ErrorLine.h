// SPDX-License-Identifier: GPL-3.0-or-later
// The caret on the first reported error, with the error's mark on its line.
#pragma once

#include <QString>

class ErrorMark;

// When firstLine (the output pane's first line) is a compiler message about source.pas, shows the
// mark at the place its fields name (ErrorMark::show, a field at a time: a field that is not a
// number throws Error at the step that reads it).
void locateFirstError(ErrorMark &mark, const QString &firstLine);
