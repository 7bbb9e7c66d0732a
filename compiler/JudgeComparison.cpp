// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/JudgeComparison.h"

#include "text/CodePage.h"
#include "text/DocumentEncoding.h"
#include "text/Utf8Text.h"

#include <QList>

namespace {

// Compares two texts line by line up to the first difference, and converts a test's bytes either
// to text or to the code page the program reads. The lines are views into the caller's texts,
// which must outlive the comparison; only the reported lines are copied.
QList<QStringView> comparedLines(QStringView text, Comparison comparison)
{
    QList<QStringView> lines = text.split(u'\n');
    if (comparison == Comparison::Exact)
        return lines;
    for (QStringView &line : lines) {
        qsizetype end = line.size();
        while (end > 0 && (line[end - 1] == u' ' || line[end - 1] == u'\t' || line[end - 1] == u'\r'))
            --end;
        line.truncate(end);
    }
    // Runs after the trimming, so lines of blanks alone go too: "5 \r\n \n" leaves just "5".
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<QString> lineAt(const QList<QStringView> &lines, qsizetype index)
{
    if (index >= lines.size())
        return std::nullopt;
    return lines[index].toString();
}

} // namespace

std::optional<LineDifference> firstDifference(QStringView expected, QStringView actual, Comparison comparison)
{
    if (expected == actual)
        return std::nullopt;
    const QList<QStringView> expectedLines = comparedLines(expected, comparison);
    const QList<QStringView> actualLines = comparedLines(actual, comparison);
    const qsizetype count = qMax(expectedLines.size(), actualLines.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (i < expectedLines.size() && i < actualLines.size() && expectedLines[i] == actualLines[i])
            continue;
        return LineDifference{int(i + 1), lineAt(expectedLines, i), lineAt(actualLines, i)};
    }
    // Reached under Judge when the texts differ only in what comparedLines removed.
    return std::nullopt;
}

QString textByDocumentRule(QByteArrayView bytes)
{
    switch (documentReading(bytes)) {
    case DocumentReading::Utf8:
        return QString::fromUtf8(startsWithByteOrderMark(bytes) ? bytes.sliced(byteOrderMark().size()) : bytes);
    case DocumentReading::Windows1250:
        return decodeCodePage(bytes, CodePage::Windows1250);
    case DocumentReading::Dos852:
        break;
    }
    return decodeCodePage(bytes, CodePage::Dos852);
}

QString programOutputText(QByteArrayView bytes)
{
    return decodeCodePage(bytes, CodePage::Dos852);
}

QByteArray programInputBytes(QByteArrayView bytes)
{
    // Bytes already in code page 852 skip the round trip through text, so they stay exactly as
    // they were.
    if (documentReading(bytes) == DocumentReading::Dos852)
        return bytes.toByteArray();
    const QString text = textByDocumentRule(bytes);
    QByteArray input;
    input.reserve(text.size());
    // Goes by code points, so a character stored as a surrogate pair gives one byte and not two.
    for (const char32_t character : text.toUcs4())
        input.append(char(unicodeToCodePage(character, CodePage::Dos852)));
    return input;
}
