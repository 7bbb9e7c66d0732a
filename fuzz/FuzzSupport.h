// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz targets share: the check that stops at a broken property, and reading an input.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Fuzz {

inline void require(bool condition)
{
    if (!condition)
        std::abort();
}

// A fuzzer input read from the front: control bytes first, then the text the rest holds.
class Input {
public:
    Input(const std::uint8_t *data, std::size_t size) : m_rest(reinterpret_cast<const char *>(data), qsizetype(size)) {}

    // The next byte, or 0 once the input is used up.
    std::uint8_t byte()
    {
        if (m_rest.isEmpty())
            return 0;
        const auto value = std::uint8_t(m_rest.front());
        m_rest = m_rest.sliced(1);
        return value;
    }

    // The next `count` bytes, fewer where the input ends.
    QByteArrayView take(qsizetype count)
    {
        const QByteArrayView part = m_rest.first(std::min(count, m_rest.size()));
        m_rest = m_rest.sliced(part.size());
        return part;
    }

    QByteArrayView rest() const { return m_rest; }

private:
    QByteArrayView m_rest;
};

// Each byte as one of the given characters, so that short inputs reach the few characters a
// rule turns on; an entry may be longer than one UTF-16 unit.
inline QString fromAlphabet(QByteArrayView bytes, const QStringList &alphabet)
{
    QString text;
    for (const char byte : bytes)
        text += alphabet.at(uchar(byte) % alphabet.size());
    return text;
}

} // namespace Fuzz
