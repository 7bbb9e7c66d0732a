// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 852 bytes to UTF-8 and typed UTF-8 back to code page 852, for the run terminal.
#include "terminal/TerminalCodePage.h"

#include "text/CodePage.h"
#include "text/Utf8Text.h"

#include <QList>
#include <QString>

namespace {

// Whether `tail`, a lead byte and fewer continuation bytes than it announces, can still become a
// valid sequence: a later byte then decides it.
bool canBecomeSequence(QByteArrayView tail)
{
    const auto lead = uchar(tail[0]);
    if (lead < 0xC2 || lead > 0xF4)
        return false;
    return tail.size() < 2 || utf8SecondByteFits(lead, uchar(tail[1]));
}

// The length of the unfinished UTF-8 sequence that ends `bytes`, 0 when there is none.
qsizetype unfinishedTailLength(QByteArrayView bytes)
{
    for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = uchar(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back && canBecomeSequence(bytes.last(back)) ? back : 0;
    }
    return 0;
}

} // namespace

QByteArray dos852ToUtf8(QByteArrayView bytes)
{
    return decodeCodePage(bytes, CodePage::Dos852).toUtf8();
}

QByteArray Utf8ToDos852::convert(QByteArrayView chunk)
{
    m_pending += chunk;
    const qsizetype complete = m_pending.size() - unfinishedTailLength(m_pending);
    const QString text = QString::fromUtf8(QByteArrayView(m_pending).first(complete));
    m_pending.remove(0, complete);
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t character : text.toUcs4())
        bytes.append(char(unicodeToDos852(character).value_or('?')));
    return bytes;
}
