// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/ErrorLine.h"

#include "compiler/CompilerMessageFields.h"
#include "editor/ErrorMark.h"

// Reads the place fields from the line and passes them on unconverted; a line without them leaves
// the mark as it was.
void locateFirstError(ErrorMark &mark, const QString &firstLine)
{
    if (const std::optional<CompilerMessageFields> fields = compilerMessageFields(firstLine))
        mark.show(fields->line, fields->column);
}
