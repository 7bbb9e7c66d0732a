// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/RunReport.h"

#include <QList>

// Builds the report of a program's end and carries it through a small text form. exitReport and
// signalReport make it, runReportText writes it and readRunReport reads it back, so the keys must
// agree in the last two. OutputTail supplies the output that exitReport searches.
RunReport exitReport(QByteArrayView output, int exitCode)
{
    RunReport report;
    if (const std::optional<RuntimeError> error = runtimeErrorIn(output, exitCode))
        if (const std::optional<QString> sentence = runtimeErrorSentence(*error)) {
            report.sentence = *sentence;
            report.place = error->place;
        }
    return report;
}

RunReport signalReport(QByteArrayView signalName)
{
    // A signal outside the crash table, such as SIGTERM, leaves the sentence empty.
    return {crashSignalSentence(signalName).value_or(QString()), std::nullopt};
}

QByteArray runReportText(const RunReport &report)
{
    QByteArray text = "sentence=" + report.sentence.toUtf8() + '\n';
    if (report.place)
        text += "file=" + report.place->file.toUtf8() + "\nline=" + QByteArray::number(report.place->line) + '\n';
    return text;
}

RunReport readRunReport(QByteArrayView text)
{
    RunReport report;
    QString file;
    int line = 0;
    for (const QByteArray &entry : QByteArray(text.data(), text.size()).split('\n')) {
        // Split at the first "=", so a value may hold more of them: "file=a=b.pas" gives
        // "a=b.pas". The empty entry after the last line break has none and is skipped.
        const qsizetype equals = entry.indexOf('=');
        const QByteArray key = entry.left(equals), value = entry.mid(equals + 1);
        if (equals < 0)
            continue;
        if (key == "sentence")
            report.sentence = QString::fromUtf8(value);
        else if (key == "file")
            file = QString::fromUtf8(value);
        else if (key == "line")
            line = value.toInt();
    }
    if (!file.isEmpty() && line > 0)
        report.place = SourcePlace{file, line};
    return report;
}

void OutputTail::append(QByteArrayView bytes)
{
    m_bytes.append(bytes);
    // The oldest bytes go: 100 bytes added to a full 65536 push out the first 100.
    if (m_bytes.size() > capacity)
        m_bytes.remove(0, m_bytes.size() - capacity);
}
