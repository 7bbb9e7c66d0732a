// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/CompilerMessageLocator.h"

#include "base/Error.h"

#include <limits>

namespace {

const QString messagePrefix = QStringLiteral("source.pas(");

// The text up to, not including, the first `stop`; the whole text when there is none.
QString upTo(const QString &text, QChar stop)
{
    const qsizetype at = text.indexOf(stop);
    return at < 0 ? text : text.left(at);
}

// The value of a decimal or hexadecimal digit; a value no base reaches for anything else.
int digitValue(QChar character)
{
    const char16_t c = character.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return 16;
}

} // namespace

std::optional<CompilerMessageFields> compilerMessageFields(const QString &firstLine)
{
    // What Free Pascal writes first when the failure lies in the source, line and column 1-based:
    //   source.pas(3,11) Error: Identifier not found "x"
    //   source.pas(4,3) Fatal: Syntax error, ";" expected but "identifier WRITELN" found
    // The message text may hold further commas and parentheses; only the first of each counts.
    if (!firstLine.startsWith(messagePrefix))
        return std::nullopt;
    CompilerMessageFields fields;
    fields.line = upTo(firstLine.mid(messagePrefix.size()), QLatin1Char(','));
    // Some messages carry a line and no column, and their line field is then no number:
    //   source.pas(5) Fatal: There were 1 errors compiling module, stopping
    const qsizetype comma = firstLine.indexOf(QLatin1Char(','));
    fields.column = upTo(comma < 0 ? firstLine : firstLine.mid(comma + 1), QLatin1Char(')'));
    return fields;
}

std::optional<int> integerValue(const QString &text)
{
    qsizetype at = 0;
    while (at < text.size() && text[at] == QLatin1Char(' '))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+')))
        negative = text[at++] == QLatin1Char('-');
    int base = 10;
    if (text.mid(at, 1) == QLatin1String("$")) {
        base = 16;
        at += 1;
    } else if (text.mid(at, 2) == QLatin1String("0x")) {
        base = 16;
        at += 2;
    }
    if (at == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; at < text.size(); ++at) {
        const int digit = digitValue(text[at]);
        if (digit >= base)
            return std::nullopt;
        value = value * base + digit;
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

int textToInteger(const QString &text)
{
    const std::optional<int> value = integerValue(text);
    if (!value)
        throw Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return *value;
}
