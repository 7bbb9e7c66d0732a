// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/BacktraceNames.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Passes a program's output through unchanged until a runtime error's head appears in it, then
// rewrites the file names in the backtrace that follows. convert gathers the chunks' ends in
// m_seen until a head is found, and from then on works line by line for the rest of the output. A
// line that starts like a frame waits in m_held until it is complete and goes through shownLine;
// other lines pass as they come. Chunks must arrive in the order they were printed, since a head
// or a frame may be cut between two of them.
const QByteArrayView heads[] = {"Runtime error ", "An unhandled exception occurred at $"};
// The length of the longer head. A tail of this size is enough to complete a head that the chunk's
// end cut, and cannot hold a whole one, which would have been found already.
constexpr qsizetype longestHead = 36;

// Whether a line so far may still become a frame: "  $" and the frame's address.
bool mayBeFrame(QByteArrayView start)
{
    const QByteArrayView frame = "  $";
    const qsizetype common = std::min(start.size(), frame.size());
    return start.first(common) == frame.first(common);
}

} // namespace

QByteArray BacktraceNames::convert(QByteArrayView chunk)
{
    if (m_names.isEmpty())
        return chunk.toByteArray();
    QByteArray shown;
    qsizetype at = 0;
    if (!m_inReport) {
        m_seen += chunk;
        qsizetype headAt = -1;
        for (const QByteArrayView head : heads)
            if (const qsizetype found = m_seen.indexOf(head); found >= 0 && (headAt < 0 || found < headAt))
                headAt = found;
        if (headAt < 0) {
            m_seen = m_seen.right(longestHead);
            return chunk.toByteArray();
        }
        // The report begins at its head's line break: up to there, the chunk passes.
        const qsizetype headInChunk = headAt - (m_seen.size() - chunk.size());
        // headInChunk is negative when the head began in an earlier chunk: with 36 bytes kept, 10
        // new and the head at 30, it is 30 - 36 = -6, so the search starts at 0.
        const qsizetype lineEnd = chunk.indexOf('\n', std::max<qsizetype>(headInChunk, 0));
        m_inReport = true;
        m_seen.clear();
        if (lineEnd < 0) {
            m_passingLine = true; // the rest of the head's own line
            return chunk.toByteArray();
        }
        at = lineEnd + 1;
        shown = chunk.first(at).toByteArray();
    }
    while (at < chunk.size()) {
        const qsizetype end = chunk.indexOf('\n', at);
        const qsizetype next = end < 0 ? chunk.size() : end + 1;
        if (m_passingLine) {
            shown += chunk.sliced(at, next - at);
        } else {
            m_held += chunk.sliced(at, next - at);
            if (end >= 0) {
                shown += shownLine(m_held);
                // A prompt such as "Podaj" has no line break to wait for; it is shown at once, and
                // the rest of its line follows unheld.
                m_held.clear();
            } else if (!mayBeFrame(m_held)) {
                shown += m_held;
                m_held.clear();
                m_passingLine = true;
            }
        }
        if (end >= 0)
            m_passingLine = false;
        at = next;
    }
    return shown;
}

QByteArray BacktraceNames::shownLine(const QByteArray &line) const
{
    // The lazy name leaves a "\r" to the third group, so the line break is put back as it came. A
    // line that does not match returns as its own bytes, without the trip through QString.
    static const QRegularExpression frame(QStringLiteral("^(  \\$[0-9A-Fa-f]+  .*\\bline \\d+ of )(.+?)(\\r?\\n)$"));
    const QString text = QString::fromUtf8(line);
    const QRegularExpressionMatch match = frame.match(text);
    if (!match.hasMatch())
        return line;
    return (match.captured(1) + m_names.shown(match.captured(2)) + match.captured(3)).toUtf8();
}
