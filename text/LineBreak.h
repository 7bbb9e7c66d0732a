// The line-break style the editor writes with; each file load sets it from the file.
#pragma once

#include <QByteArray>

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
inline LineBreak lineBreakOf(const QByteArray &bytes)
{
    const bool cr = bytes.contains('\r'), lf = bytes.contains('\n');
    if (lf && !cr)
        return LineBreak::Lf;
    if (cr && !lf)
        return LineBreak::Cr;
    return LineBreak::CrLf;
}
