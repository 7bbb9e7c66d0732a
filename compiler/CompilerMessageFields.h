// SPDX-License-Identifier: GPL-3.0-or-later
// The place fields of a compiler message about the compiled source, read from the first line of
// the compiler's output.
#pragma once

#include <QString>

#include <optional>

// The two number fields of a compiler message, as texts: they become numbers only when the
// caret is moved, so that a field that is not a number fails at the step that reads it.
struct CompilerMessageFields {
    QString line;
    QString column;
};

// The fields of firstLine when it begins with "source.pas(" (in this letter case), otherwise
// nothing. The line field runs from after the prefix to the line's first ","; the column field
// from after that comma to the first ")" behind it. A missing "," or ")" cuts nothing off, so
// that such a field holds the rest of the line and is no number.
std::optional<CompilerMessageFields> compilerMessageFields(const QString &firstLine);
