// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/WordAtCaret.h"

namespace {

// Pascal's identifiers are ASCII; a letter of another alphabet ends one.
bool isIdentifierCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
}

} // namespace

// A directive around the caret wins over the plain identifier, and is cut after its name and
// switch: "{$mode objfpc}" gives "{$mode", "{$R+}" comes back whole. Without an identifier at the
// caret the result is empty.
QString wordAtCaret(const QString &line, qsizetype column)
{
    column = std::clamp<qsizetype>(column, 0, line.size());
    const qsizetype brace = line.lastIndexOf(QLatin1Char('{'), column > 0 ? column - 1 : 0);
    if (brace >= 0 && line.mid(brace + 1, 1) == QLatin1String("$")) {
        const qsizetype close = line.indexOf(QLatin1Char('}'), brace);
        // The caret right behind the closing brace still counts: in "{$R+}" the brace is at 4, so
        // column 5 passes and column 6 doesn't. An unclosed directive passes too.
        if (close < 0 || close >= column - 1) {
            qsizetype end = brace + 2;
            while (end < line.size() && (isIdentifierCharacter(line[end]) || line[end] == QLatin1Char('+')
                                         || line[end] == QLatin1Char('-')))
                ++end;
            if (end < line.size() && line[end] == QLatin1Char('}'))
                ++end;
            return line.mid(brace, end - brace);
        }
    }
    // The caret stands between characters, so the word grows both ways from it.
    qsizetype start = column;
    while (start > 0 && isIdentifierCharacter(line[start - 1]))
        --start;
    qsizetype end = column;
    while (end < line.size() && isIdentifierCharacter(line[end]))
        ++end;
    return line.mid(start, end - start);
}
