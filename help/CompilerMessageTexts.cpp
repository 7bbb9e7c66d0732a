// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/CompilerMessageTexts.h"

#include <QString>

namespace {

// name=NNNNN_T_text, the type letters left out by a few entries.
const QRegularExpression messageLine(QStringLiteral("^[A-Za-z0-9_]+=(\\d{5})_(?:([A-Z-]+)_)?(.*)$"));
const QRegularExpression argument(QStringLiteral("\\$[1-9]"));
// The types' own words: general_i_fatal, general_i_error, general_i_warning, general_i_note, general_i_hint.
const int firstTypeWord = 1012;
const int lastTypeWord = 1016;

} // namespace

// Each message becomes a pattern for its whole text. Calls add up: the patterns of a second file
// go after those of the first, so texts in two languages can be recognised side by side.
void CompilerMessageTexts::addMessageFile(QByteArrayView fileText)
{
    const QString text = QString::fromUtf8(fileText);
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        const QRegularExpressionMatch match = messageLine.match(line);
        if (!match.hasMatch())
            continue;
        const int number = match.captured(1).toInt();
        const QString message = match.captured(3).trimmed();
        // These entries are words put before a message, not messages, so they never become
        // patterns. The check for duplicates keeps a word once when several files hold it.
        if (number >= firstTypeWord && number <= lastTypeWord) {
            if (!message.isEmpty() && !m_typeWords.contains(message))
                m_typeWords << message;
            continue;
        }
        // "Nie odnaleziono identyfikatora $1" becomes its literal part followed by ".*", with
        // fixed at 31, the length of that part. Literal parts are escaped, since brackets or dots
        // in a message would otherwise act as pattern signs.
        QString pattern;
        qsizetype fixed = 0;
        qsizetype from = 0;
        for (QRegularExpressionMatchIterator args = argument.globalMatch(message); args.hasNext();) {
            const QRegularExpressionMatch arg = args.next();
            const QString literal = message.mid(from, arg.capturedStart() - from);
            pattern += QRegularExpression::escape(literal) + QStringLiteral(".*");
            fixed += literal.size();
            from = arg.capturedEnd();
        }
        // The text after the last argument, or the whole message when it has none, as from is then
        // still 0.
        pattern += QRegularExpression::escape(message.mid(from));
        fixed += message.size() - from;
        // A message of its arguments alone says nothing of its own.
        if (fixed < 3)
            continue;
        // Anchoring makes the pattern cover the whole shown text; without it a short message would
        // match inside a longer one.
        m_messages << Message{number,
                              QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                                 QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption),
                              fixed};
    }
}

// The result rests on fixedLength: a pattern with more literal text is the more specific one, so
// it wins over a message that is mostly arguments.
std::optional<int> CompilerMessageTexts::numberOf(const QString &messageText, const QSet<int> &wanted) const
{
    const QString text = messageText.trimmed();
    std::optional<int> best;
    qsizetype bestFixed = -1;
    for (const Message &message : m_messages) {
        if (!wanted.isEmpty() && !wanted.contains(message.number))
            continue;
        // Strictly greater, so of equally long matches the one added first stays. The lengths are
        // compared first, which spares running patterns that could not win.
        if (message.fixedLength > bestFixed && message.pattern.match(text).hasMatch()) {
            best = message.number;
            bestFixed = message.fixedLength;
        }
    }
    return best;
}

// The parts are peeled off the front in their order: place, type word, number. Each may be absent,
// and a line with none of them comes back whole as the text, without a number.
ShownCompilerMessage shownCompilerMessage(const QString &line, const QStringList &typeWords)
{
    // The column is optional, so both "(3,11)" and "(3)" are taken as a place.
    static const QRegularExpression place(QStringLiteral("^\\s*[^\\s(:][^(:]*\\(\\d+(?:,\\d+)?\\)\\s+"));
    static const QRegularExpression number(QStringLiteral("^\\((\\d{1,5})\\)\\s*"));
    QString rest = line.trimmed();
    if (const QRegularExpressionMatch head = place.match(rest); head.hasMatch())
        rest = rest.mid(head.capturedLength());
    // The longest type word first: "Błąd krytyczny:" before "Błąd:".
    qsizetype typeLength = 0;
    for (const QString &word : typeWords)
        if (word.size() > typeLength && rest.startsWith(word, Qt::CaseInsensitive))
            typeLength = word.size();
    // With no type word found typeLength is 0 and nothing is cut. The trimming matters, as the
    // number's pattern expects its bracket at the very start.
    rest = rest.mid(typeLength).trimmed();
    ShownCompilerMessage shown;
    if (const QRegularExpressionMatch numbered = number.match(rest); numbered.hasMatch()) {
        shown.number = numbered.captured(1).toInt();
        rest = rest.mid(numbered.capturedLength());
    }
    shown.text = rest.trimmed();
    return shown;
}
