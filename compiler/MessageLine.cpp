// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/MessageLine.h"

#include "base/IntegerText.h"
#include "compiler/CompilerMessageFields.h"
#include "editor/ErrorMark.h"

bool locateMessageLine(ErrorMark &mark, const QString &line)
{
    // Later messages of one compile, each naming its own place, some without a column:
    //   source.pas(7,12) Warning: Variable "y" does not seem to be initialized
    //   source.pas(9,3) Error: Identifier not found "writel"
    //   source.pas(11) Fatal: There were 1 errors compiling module, stopping
    // The place is the head up to the first ")": the message text behind it may hold commas.
    const qsizetype close = line.indexOf(QLatin1Char(')'));
    if (close < 0)
        return false;
    QString place = line.left(close + 1);
    // Column 0 is what the locator's column rule turns into column 1.
    if (!place.contains(QLatin1Char(',')))
        place.insert(close, QStringLiteral(",0"));
    // A field that is no number means the line names no place, which is no failure to report.
    const std::optional<CompilerMessageFields> fields = compilerMessageFields(place);
    if (!fields)
        return false;
    const std::optional<int> placeLine = integerValue(fields->line);
    const std::optional<int> placeColumn = integerValue(fields->column);
    if (!placeLine || !placeColumn)
        return false;
    mark.show(*placeLine, *placeColumn);
    return true;
}
