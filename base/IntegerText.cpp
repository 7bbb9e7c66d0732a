// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/IntegerText.h"

#include "base/Error.h"

#include <limits>

namespace {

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

std::optional<int> integerValue(const QString &text)
{
    qsizetype at = 0;
    while (at < text.size() && text[at] == QLatin1Char(' '))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+')))
        negative = text[at++] == QLatin1Char('-');
    // mid() past the end yields an empty string, so neither prefix test needs a bounds check. "0X"
    // is no prefix: its X then fails as a decimal digit.
    int base = 10;
    if (text.mid(at, 1) == QLatin1String("$")) {
        base = 16;
        at += 1;
    } else if (text.mid(at, 2) == QLatin1String("0x")) {
        base = 16;
        at += 2;
    }
    // Refuses the empty text, blanks alone, a lone sign and a bare "$" or "0x", which would
    // otherwise come out as 0.
    if (at == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; at < text.size(); ++at) {
        const int digit = digitValue(text[at]);
        if (digit >= base)
            return std::nullopt;
        value = value * base + digit;
        // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
        // The one extra lets 2147483648 through because "-2147483648" is valid; the sign is
        // applied only after the loop.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Just 2147483648 without a minus can still be too large here.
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
