// SPDX-License-Identifier: GPL-3.0-or-later
// The text search on any text and term: every match found is a real match that keeps the
// whole-word rule, none is missed, the next match and its wrap are right, and a replace-all's
// span, moved positions and UTF-8 offsets agree with the matches.
#include "editor/TextSearch.h"

#include "fuzz/FuzzSupport.h"

#include <cstdint>

namespace {

using Fuzz::require;

bool isWordCharacter(char32_t c)
{
    return c == U'_' || QChar::isLetterOrNumber(c);
}

// The code points of the text, each with the position of its first UTF-16 unit.
struct CodePoint {
    qsizetype position;
    char32_t value;
};

QList<CodePoint> codePoints(QStringView text)
{
    QList<CodePoint> points;
    for (qsizetype at = 0; at < text.size();) {
        const bool pair = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        points.append({at, pair ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode()});
        at += pair ? 2 : 1;
    }
    return points;
}

// Whether text[start, end) neither continues a word at its start nor at its end.
bool keepsWholeWords(QStringView text, qsizetype start, qsizetype end)
{
    const QList<CodePoint> before = codePoints(text.first(start));
    const QList<CodePoint> inside = codePoints(text.sliced(start, end - start));
    const QList<CodePoint> after = codePoints(text.sliced(end));
    const auto word = [](const QList<CodePoint> &points, bool last) {
        return !points.isEmpty() && isWordCharacter(last ? points.last().value : points.first().value);
    };
    if (word(inside, false) && word(before, true))
        return false;
    return !(word(inside, true) && word(after, false));
}

bool isRealMatch(QStringView text, QStringView term, SearchOptions options, qsizetype start)
{
    if (start + term.size() > text.size())
        return false;
    const auto sensitivity = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (text.sliced(start, term.size()).compare(term, sensitivity) != 0)
        return false;
    return !options.wholeWords || keepsWholeWords(text, start, start + term.size());
}

// Every match inside [from, to) by trying each position, left to right, none overlapping.
QList<TextMatch> referenceMatches(QStringView text, QStringView term, SearchOptions options, qsizetype from,
                                  qsizetype to)
{
    QList<TextMatch> matches;
    for (qsizetype at = from; !term.isEmpty() && at + term.size() <= to;) {
        if (isRealMatch(text, term, options, at)) {
            matches.append({at, term.size()});
            at += term.size();
        } else {
            ++at;
        }
    }
    return matches;
}

void checkReplacing(QStringView text, const QList<TextMatch> &matches, QStringView replacement)
{
    if (matches.isEmpty())
        return;
    const QString span = replacedSpan(text, matches, replacement);
    const qsizetype first = matches.first().start;
    const qsizetype last = matches.last().start + matches.last().length;
    const qsizetype growth = replacement.size() - matches.first().length;
    require(span.size() == last - first + matches.size() * growth);
    const QString replaced = text.first(first).toString() + span + text.sliced(last).toString();
    for (qsizetype i = 0; i < matches.size(); ++i) {
        const TextMatch &match = matches[i];
        const qsizetype moved = positionAfterReplacing(matches, replacement.size(), match.start);
        require(moved == match.start + i * growth);
        require(QStringView(replaced).sliced(moved, replacement.size()) == replacement);
        // A position inside the match goes to the end of its replacement.
        for (qsizetype inside = match.start + 1; inside < match.start + match.length; ++inside)
            require(positionAfterReplacing(matches, replacement.size(), inside) == moved + replacement.size());
    }
    require(positionAfterReplacing(matches, replacement.size(), text.size()) == replaced.size());
}

void checkUtf8Offsets(QStringView text, const QList<TextMatch> &matches)
{
    QList<qsizetype> positions;
    for (const TextMatch &match : matches)
        positions << match.start << match.start + match.length;
    const QList<qsizetype> offsets = utf8Offsets(text, positions);
    require(offsets.size() == positions.size());
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const qsizetype position = positions[i];
        // A position between the halves of a pair has no UTF-8 offset of its own.
        if (position > 0 && position < text.size() && text[position].isLowSurrogate() && text[position - 1].isHighSurrogate())
            continue;
        require(offsets[i] == text.first(position).toUtf8().size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::Input input(data, size);
    const std::uint8_t flags = input.byte();
    const SearchOptions options{bool(flags & 1), bool(flags & 2)};
    const std::uint8_t termLength = input.byte() % 8;
    const std::uint8_t replacementLength = input.byte() % 8;
    const std::uint8_t fromByte = input.byte();
    const std::uint8_t toByte = input.byte();
    // Either any UTF-8, or letters whose case folding matters, word characters and breaks, and
    // characters beyond the first plane.
    static const QStringList alphabet = {"a", "A", "b", "_", " ", ".", "1", QString::fromUtf8("ą"),
                                         QString::fromUtf8("Ą"), QString::fromUtf8("ß"), QString::fromUtf8("σ"),
                                         QString::fromUtf8("ς"), QString::fromUtf8("Σ"), QString::fromUtf8("\u212A"),
                                         "k", QString::fromUtf8("\u0130"), "i", QString::fromUtf8("\U00010400"),
                                         QString::fromUtf8("\U00010428"), QString::fromUtf8("\U0001F600"),
                                         QString::fromUtf8("\u0301")};
    // Each part decoded on its own, so that none holds half of a surrogate pair.
    const auto decode = [flags](QByteArrayView bytes) {
        return flags & 4 ? Fuzz::fromAlphabet(bytes, alphabet) : QString::fromUtf8(bytes);
    };
    const QString term = decode(input.take(termLength));
    const QString replacement = decode(input.take(replacementLength));
    const QString text = decode(input.rest());

    const qsizetype from = fromByte % (text.size() + 2);
    const qsizetype to = toByte == 0xFF ? -1 : toByte % (text.size() + 2);
    const qsizetype end = to < 0 || to > text.size() ? text.size() : to;
    const QList<TextMatch> matches = findAll(text, term, options, from, to);
    require(matches == referenceMatches(text, term, options, from, end));
    for (const TextMatch &match : matches)
        require(isMatchAt(text, term, options, match.start, match.length));

    // The first match at or after `from` in the whole text, else the first one from the start.
    const QList<TextMatch> fromStart = referenceMatches(text, term, options, 0, text.size());
    std::optional<TextMatch> expected;
    for (qsizetype at = from; !expected && at < text.size(); ++at)
        if (!term.isEmpty() && isRealMatch(text, term, options, at))
            expected = TextMatch{at, term.size()};
    const std::optional<NextMatch> next = findNext(text, term, options, from);
    require(next.has_value() == (expected.has_value() || !fromStart.isEmpty()));
    if (next) {
        require(next->wrapped == !expected.has_value());
        require(next->match == (expected ? *expected : fromStart.first()));
    }

    const QList<TextMatch> everywhere = findAll(text, term, options);
    require(everywhere == fromStart);
    checkReplacing(text, everywhere, replacement);
    checkUtf8Offsets(text, everywhere);
    if (!everywhere.isEmpty())
        require(replacedText(term, int(everywhere.size())).contains(QString::number(everywhere.size())));
    return 0;
}
