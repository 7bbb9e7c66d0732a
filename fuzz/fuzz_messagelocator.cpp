// SPDX-License-Identifier: GPL-3.0-or-later
// The compiler message locator on any first line: the fields lie inside the line where the first
// "," and the first ")" put them, and textToInteger agrees with a plain reading of its rule or
// throws its one error.
#include "base/IntegerText.h"
#include "compiler/CompilerMessageFields.h"

#include "base/Error.h"
#include "fuzz/FuzzSupport.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace {

using Fuzz::require;

// The rule written out on its own: blanks, a sign, "$" or "0x", then at least one digit of that
// base and nothing else; the value must fit an int.
std::optional<int> referenceInteger(const QString &text)
{
    qsizetype at = 0;
    while (at < text.size() && text[at] == u' ')
        ++at;
    const bool negative = at < text.size() && text[at] == u'-';
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        ++at;
    const QStringView digits = QStringView(text).sliced(at);
    int base = 10;
    QStringView body = digits;
    if (digits.startsWith(u'$'))
        base = 16, body = digits.sliced(1);
    else if (digits.startsWith(u"0x"))
        base = 16, body = digits.sliced(2);
    if (body.isEmpty())
        return std::nullopt;
    const QString allowed = base == 10 ? QStringLiteral("0123456789") : QStringLiteral("0123456789abcdefABCDEF");
    for (const QChar c : body)
        if (!allowed.contains(c))
            return std::nullopt;
    while (body.size() > 1 && body.front() == u'0')
        body = body.sliced(1);
    if (body.size() > (base == 10 ? 10 : 8))
        return std::nullopt;
    bool ok = false;
    const qint64 magnitude = body.toLongLong(&ok, base);
    require(ok);
    const qint64 value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

void checkInteger(const QString &text)
{
    const std::optional<int> expected = referenceInteger(text);
    try {
        const int value = textToInteger(text);
        require(expected && *expected == value);
    } catch (const Error &error) {
        require(!expected && error.text() == QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

// `field` begins at `from` in `line` and runs to the first `stop` behind it or to the line's end.
void checkField(const QString &line, qsizetype from, const QString &field, QChar stop)
{
    require(from <= line.size() && QStringView(line).sliced(from).startsWith(field));
    require(!field.contains(stop));
    const qsizetype end = from + field.size();
    require(end == line.size() || line[end] == stop);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::Input input(data, size);
    const std::uint8_t mode = input.byte();
    // Either any UTF-8, or a line made of the characters the fields and numbers turn on.
    static const QStringList alphabet = {" ", "+", "-", "$", "0", "x", "X", "1", "9", "a", "f", "F", "g",
                                         ",", ")", "(", "\t", QString::fromUtf8("\u0661")};
    QString line = mode & 1 ? Fuzz::fromAlphabet(input.rest(), alphabet) : QString::fromUtf8(input.rest());
    if (mode & 2)
        line.prepend(QStringLiteral("source.pas("));

    checkInteger(line);
    const std::optional<CompilerMessageFields> fields = compilerMessageFields(line);
    const QString prefix = QStringLiteral("source.pas(");
    require(fields.has_value() == line.startsWith(prefix));
    if (!fields)
        return 0;
    checkField(line, prefix.size(), fields->line, u',');
    const qsizetype comma = line.indexOf(u',');
    checkField(line, comma < 0 ? 0 : comma + 1, fields->column, u')');
    checkInteger(fields->line);
    checkInteger(fields->column);
    return 0;
}
