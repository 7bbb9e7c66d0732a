// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/CallSignature.h"

#include <QRegularExpression>

namespace {

// The dot is no word character, so the scan back from a bracket in innermostOpenCall stops at it:
// "Crt.Window(" gives the name "Window".
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Adds the names of one group ("var a, b: Integer", "[var F: Text;]") found at `start` of text.
void addGroup(CallSignature &signature, qsizetype start, qsizetype end)
{
    const QString &text = signature.text;
    // The search runs on past the group, so a group without a type, such as "var Dest", may find
    // the colon of a later group or of the result. Such a colon lies beyond end and is replaced by
    // it, and the whole group is then read as names.
    qsizetype colon = text.indexOf(QLatin1Char(':'), start);
    if (colon < 0 || colon > end)
        colon = end;
    if (text.mid(colon, end - colon).contains(QStringLiteral("...")))
        signature.lastTakesMore = true;
    // The names between the modifier word and the colon, separated by commas.
    QList<CallSignature::Range> names;
    QStringList nameTexts;
    qsizetype i = start;
    while (i < colon) {
        if (!isWordCharacter(text[i])) {
            ++i;
            continue;
        }
        const qsizetype wordStart = i;
        while (i < colon && isWordCharacter(text[i]))
            ++i;
        const QString word = text.mid(wordStart, i - wordStart).toLower();
        // The comparison is made on a lower-case copy, so "VAR" is skipped too, while nameTexts
        // keeps the spelling of the declaration.
        if (word == QLatin1String("var") || word == QLatin1String("const") || word == QLatin1String("out"))
            continue;
        names << CallSignature::Range{wordStart, i};
        nameTexts << text.mid(wordStart, i - wordStart);
    }
    // With several names each keeps its bare range, since the shared type belongs to none of them
    // alone.
    if (names.size() == 1) {
        // A group of one name shows its modifier and its type too: "var S: string"; an optional
        // group's brackets stay out.
        auto outside = [](QChar c) { return c.isSpace() || c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char(';'); };
        qsizetype groupStart = start;
        // Both loops stop at the name itself, so trimming cannot cut into it. In "([var F: Text;]
        // S: string)" the cut at ";" leaves "[var F: Text" and "] S: string", which shrink to "var
        // F: Text" and "S: string".
        while (groupStart < names[0].start && outside(text[groupStart]))
            ++groupStart;
        qsizetype groupEnd = end;
        while (groupEnd > names[0].end && outside(text[groupEnd - 1]))
            --groupEnd;
        names[0] = {groupStart, groupEnd};
    }
    // Both lists grow by the same count, so one argument number serves as the index in either;
    // CallTips::follow relies on this.
    signature.parameters << names;
    signature.names << nameTexts;
}

} // namespace

std::optional<CallSignature::Range> CallSignature::parameterRange(int argument) const
{
    // The check for an empty list also covers parameters.last() below, which needs at least one
    // element.
    if (argument < 0 || parameters.isEmpty())
        return std::nullopt;
    if (argument < parameters.size())
        return parameters[argument];
    if (lastTakesMore)
        return parameters.last();
    return std::nullopt;
}

QList<CallSignature> callSignatures(const QString &declarationBlock)
{
    // The bracket is part of the pattern, so "procedure Halt;" gives no signature. Matching goes
    // line by line: parameters continued on a following line are not read.
    static const QRegularExpression routine(QStringLiteral("^\\s*(?:procedure|function)\\s+[\\w.]+\\s*\\("),
                                            QRegularExpression::CaseInsensitiveOption);
    QList<CallSignature> signatures;
    for (const QString &line : declarationBlock.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = routine.match(line);
        if (!match.hasMatch())
            continue;
        CallSignature signature;
        // Trimmed before any position is counted, because the ranges are positions in this text
        // and not in the line as it came.
        signature.text = line.trimmed();
        const qsizetype open = signature.text.indexOf(QLatin1Char('('));
        int depth = 0;
        qsizetype groupStart = open + 1;
        // Starting on the bracket itself brings depth to 1 at once. For "procedure P(a, b:
        // Integer; S: string)" the bracket is at 11, the first group runs from 12 to 25 and the
        // second from 26 to 36, giving the ranges 12–13, 15–16 and 27–36.
        for (qsizetype i = open; i < signature.text.size(); ++i) {
            const QChar c = signature.text[i];
            if (c == QLatin1Char('(')) {
                ++depth;
            } else if (c == QLatin1Char(')') && --depth == 0) {
                // Empty brackets, "F()", add no group, and the signature is then dropped below for
                // want of parameters.
                if (signature.text.mid(groupStart, i - groupStart).trimmed().size() > 0)
                    addGroup(signature, groupStart, i);
                break;
            } else if (c == QLatin1Char(';') && depth == 1) {
                // A semicolon inside nested brackets, at depth 2 or more, stays part of its group.
                addGroup(signature, groupStart, i);
                groupStart = i + 1;
            }
        }
        if (!signature.parameters.isEmpty())
            signatures << signature;
    }
    return signatures;
}

QHash<QString, QString> parameterNotes(const QString &parametersSection)
{
    // The names come first, each in backticks with commas between them, then a dash or a hyphen
    // with space on both sides, then the note. Lines of another shape are passed over.
    static const QRegularExpression item(QStringLiteral("^-\\s+((?:`[^`]+`(?:,\\s*)?)+)\\s+[–-]\\s+(.+)$"));
    static const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
    QHash<QString, QString> notes;
    for (const QString &line : parametersSection.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = item.match(line.trimmed());
        if (!match.hasMatch())
            continue;
        const QString note = match.captured(2).remove(QLatin1Char('`'));
        // A name listed twice keeps the later note, as insert replaces the value. The keys are in
        // lower case, so a lookup has to lower its name first.
        for (auto name = quoted.globalMatch(match.captured(1)); name.hasNext();)
            notes.insert(name.next().captured(1).toLower(), note);
    }
    return notes;
}

// The result points into the list given, so it holds only while that list lives unchanged. With
// overloads of one and three parameters, argument 0 gives the first and argument 2 the second.
const CallSignature *signatureForArgument(const QList<CallSignature> &signatures, int argument)
{
    for (const CallSignature &signature : signatures)
        if (signature.parameterRange(argument))
            return &signature;
    return signatures.isEmpty() ? nullptr : &signatures.first();
}

// One pass keeps a stack of the brackets still open, each with its own count of commas; what
// remains at the end is what the caret stands inside.
std::optional<OpenCall> innermostOpenCall(QStringView text)
{
    QList<OpenCall> open;
    const qsizetype size = text.size();
    // Past the end this gives a null character, so the two-character marks can be tested on the
    // last character too.
    auto at = [&](qsizetype i) { return i < size ? text[i] : QChar(); };
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        // An unclosed string runs to the end of the text, so "Copy('a, b" still gives Copy with
        // argument 0.
        if (c == QLatin1Char('\'')) {
            // '' inside a string is a quote: the next quote opens the string again.
            while (++i < size && text[i] != QLatin1Char('\''))
                ;
        } else if (c == QLatin1Char('{')) {
            while (++i < size && text[i] != QLatin1Char('}'))
                ;
        } else if (c == QLatin1Char('(') && at(i + 1) == QLatin1Char('*')) {
            // Stepping over both opening characters first keeps the star of "(*)" from serving as
            // the closing one as well.
            for (i += 2; i < size && !(text[i] == QLatin1Char('*') && at(i + 1) == QLatin1Char(')')); ++i)
                ;
            ++i;
        } else if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('/')) {
            while (i < size && text[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
            // Pascal allows space between the name and its bracket, so "Copy (" gives "Copy" as
            // well. Any word counts as a name here, even "if"; it is the caller's lookup that
            // decides whether it has declarations.
            qsizetype end = i;
            while (end > 0 && text[end - 1].isSpace())
                --end;
            qsizetype start = end;
            while (start > 0 && isWordCharacter(text[start - 1]))
                --start;
            // A "[" gets an empty name even after an identifier, which marks it as no call for the
            // loop at the end.
            open << OpenCall{i, c == QLatin1Char('(') ? text.mid(start, end - start).toString() : QString(), 0};
        } else if ((c == QLatin1Char(')') || c == QLatin1Char(']')) && !open.isEmpty()) {
            open.removeLast();
        } else if (c == QLatin1Char(',') && !open.isEmpty()) {
            // The comma counts for the innermost bracket alone: in "Foo(Max(a, b), c" the first
            // one goes with Max when its bracket closes, and Foo stands at argument 1.
            ++open.last().argument;
        }
    }
    // An index's or an expression's brackets are no call: the call around them is the one typed in.
    while (!open.isEmpty() && open.last().routine.isEmpty())
        open.removeLast();
    // For "Copy(s, (i + a[" the two nameless brackets have been dropped by now, which leaves Copy
    // with argument 1.
    if (open.isEmpty())
        return std::nullopt;
    return open.last();
}
