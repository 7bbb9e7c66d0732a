// Code page 852 bytes to UTF-8 and typed UTF-8 back to code page 852, for the run terminal.
#include "editor/TerminalCodePage.h"

#include "editor/CodePage.h"

#include <QList>
#include <QString>

QByteArray dos852ToUtf8(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = QChar(dos852ToUnicode(uchar(bytes[i])));
    return text.toUtf8();
}

QByteArray Utf8ToDos852::convert(QByteArrayView chunk)
{
    const QString text = m_decoder.decode(chunk);
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t character : text.toUcs4())
        bytes.append(char(unicodeToDos852(character).value_or('?')));
    return bytes;
}
