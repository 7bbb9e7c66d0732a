// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TextSearch.h"

#include "base/PolishPlural.h"

namespace {

// The code point that ends just before `position`, or 0 at the start.
char32_t codePointBefore(QStringView text, qsizetype position)
{
    if (position <= 0)
        return 0;
    const QChar low = text[position - 1];
    // Both halves are joined so that a letter outside the 16-bit range is judged whole. A lone
    // half is returned as it is and counts as no word character.
    if (low.isLowSurrogate() && position >= 2 && text[position - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[position - 2], low);
    return low.unicode();
}

// The code point that starts at `position`, or 0 at the end.
char32_t codePointAt(QStringView text, qsizetype position)
{
    if (position >= text.size())
        return 0;
    const QChar high = text[position];
    if (high.isHighSurrogate() && position + 1 < text.size() && text[position + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(high, text[position + 1]);
    return high.unicode();
}

bool isWordCharacter(char32_t c)
{
    return c == U'_' || QChar::isLetterOrNumber(c);
}

bool isWholeWord(QStringView text, qsizetype start, qsizetype length)
{
    const QStringView found = text.mid(start, length);
    // An edge is tested only where the match itself has a word character there: "cat" is refused
    // in "concat" because 'n' precedes 'c', but "+1" is accepted in "x+1". The 0 returned at
    // either end of the text is no word character, so the text's ends count as word edges.
    if (isWordCharacter(codePointAt(found, 0)) && isWordCharacter(codePointBefore(text, start)))
        return false;
    return !(isWordCharacter(codePointBefore(found, found.size())) && isWordCharacter(codePointAt(text, start + length)));
}

} // namespace

std::optional<TextMatch> findFirst(QStringView text, QStringView term, SearchOptions options, qsizetype from,
                                   qsizetype to)
{
    if (to < 0 || to > text.size())
        to = text.size();
    // An empty term must find nothing: a match of length 0 would never move findAll forward.
    if (term.isEmpty() || from < 0)
        return std::nullopt;
    const Qt::CaseSensitivity sensitivity = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Case folding maps one UTF-16 unit to one, so a match is as long as the term.
    for (qsizetype at = text.indexOf(term, from, sensitivity); at >= 0 && at + term.size() <= to;
         at = text.indexOf(term, at + 1, sensitivity)) {
        // A refused match moves the search on by one unit, not by the term's length, so that
        // overlapping candidates are still tried.
        if (!options.wholeWords || isWholeWord(text, at, term.size()))
            return TextMatch{at, term.size()};
    }
    return std::nullopt;
}

QList<TextMatch> findAll(QStringView text, QStringView term, SearchOptions options, qsizetype from, qsizetype to)
{
    QList<TextMatch> matches;
    while (const auto match = findFirst(text, term, options, from, to)) {
        matches.append(*match);
        // Continuing after the match keeps the results ascending and without overlap: "aa" in
        // "aaa" is found once, at 0.
        from = match->start + match->length;
    }
    return matches;
}

bool isMatchAt(QStringView text, QStringView term, SearchOptions options, qsizetype start, qsizetype length)
{
    // The range ends where the expected match does, but the whole text is passed, so the
    // whole-word test still sees the characters around it.
    const auto match = findFirst(text, term, options, start, start + length);
    return match && match->start == start && match->length == length;
}

std::optional<NextMatch> findNext(QStringView text, QStringView term, SearchOptions options, qsizetype from)
{
    if (const auto match = findFirst(text, term, options, from))
        return NextMatch{*match, false};
    // Searches the whole text again, not just the part before `from`, so that a match starting
    // before `from` and reaching past it is found too.
    if (const auto match = findFirst(text, term, options, 0))
        return NextMatch{*match, true};
    return std::nullopt;
}

QString replacedSpan(QStringView text, const QList<TextMatch> &matches, QStringView replacement)
{
    QString span;
    if (matches.isEmpty())
        return span;
    // The result covers the text from the first match's start to the last one's end and nothing
    // outside. Replacing "a" with "x" in "1 a-a 2" gives "x-x". The matches must be ascending and
    // not overlap, as findAll returns them, or the slice lengths below would turn negative.
    qsizetype done = matches.first().start;
    for (const TextMatch &match : matches) {
        span += text.sliced(done, match.start - done);
        span += replacement;
        done = match.start + match.length;
    }
    return span;
}

qsizetype positionAfterReplacing(const QList<TextMatch> &matches, qsizetype replacementLength, qsizetype position)
{
    // Sums the length changes of the matches wholly before `position`. With matches of length 3 at
    // 2 and 6 and a replacement of 5, position 10 becomes 14.
    qsizetype shift = 0;
    for (const TextMatch &match : matches) {
        if (position <= match.start)
            break;
        // A position inside a match has no counterpart in the new text and goes to the end of the
        // replacement: with the same numbers, 7 becomes 6 + 2 + 5 = 13.
        if (position < match.start + match.length)
            return match.start + shift + replacementLength;
        shift += replacementLength - match.length;
    }
    return position + shift;
}

QList<qsizetype> utf8Offsets(QStringView text, const QList<qsizetype> &positions)
{
    QList<qsizetype> offsets;
    offsets.reserve(positions.size());
    // Both counters run on from one position to the next, so the text is walked once and
    // `positions` must be ascending. For "aż€", positions 1, 2, 3 give 1, 3, 6; one past the end
    // gives the full byte length.
    qsizetype unit = 0, bytes = 0;
    for (const qsizetype position : positions) {
        for (; unit < position && unit < text.size(); ++unit) {
            const char16_t c = text[unit].unicode();
            // A surrogate pair is four bytes, two for each half.
            bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : QChar::isSurrogate(c) ? 2 : 3;
        }
        offsets.append(bytes);
    }
    return offsets;
}

QString notFoundText(QStringView term)
{
    return QStringLiteral("Nie znaleziono „%1”.").arg(term);
}

QString replacedText(QStringView term, int count)
{
    // With nothing replaced, the message is the same as for a failed search.
    if (count <= 0)
        return notFoundText(term);
    return QStringLiteral("Zamieniono %1.").arg(countedNoun(count, u"wystąpienie", u"wystąpienia", u"wystąpień"));
}

QString wrappedText()
{
    return QStringLiteral("Koniec tekstu: szukano dalej od początku.");
}
