// SPDX-License-Identifier: GPL-3.0-or-later
// The line-break style the editor writes with (each file load sets it from the file), and lines
// read from bytes of any of the styles a program or a file of the compiler writes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

enum class LineBreak { CrLf, Lf, Cr };

inline QByteArray lineBreakBytes(LineBreak style)
{
    switch (style) {
    case LineBreak::Lf: return QByteArrayLiteral("\n");
    case LineBreak::Cr: return QByteArrayLiteral("\r");
    case LineBreak::CrLf: break;
    }
    return QByteArrayLiteral("\r\n");
}

// LF when the bytes hold LF but no CR, CR when CR but no LF, CR LF otherwise.
inline LineBreak lineBreakOf(QByteArrayView bytes)
{
    const bool cr = bytes.contains('\r'), lf = bytes.contains('\n');
    if (lf && !cr)
        return LineBreak::Lf;
    if (cr && !lf)
        return LineBreak::Cr;
    return LineBreak::CrLf;
}

// The lines of text split at each LF, a CR before it dropped: CR LF and LF lines alike.
inline QList<QByteArray> linesOf(QByteArrayView text)
{
    QList<QByteArray> lines = QByteArray(text.data(), text.size()).split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}
