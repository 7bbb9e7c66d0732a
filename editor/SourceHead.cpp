// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/SourceHead.h"

#include "editor/PascalTokenizer.h"

namespace {

// Reads a Pascal source only as far as needed to tell a unit's name or the units in a program's
// `uses` clause. HeadTokens cuts the source into lines, runs them through tokenizePascalLine and
// hands out the remaining tokens one by one; the queries look one token ahead and keep that token
// in a local variable. Tests go by token kind as well as text, so a word inside a string is not
// taken for a keyword. Each query builds its own HeadTokens, so nothing carries over between
// calls.
struct Token {
    PascalToken kind;
    QByteArray text;
};

// The source's tokens one at a time, blanks, comments and directives left out, read a line at a
// time so that only the head of a long file is looked at.
class HeadTokens {
public:
    explicit HeadTokens(QByteArrayView source) : m_source(source) {}

    std::optional<Token> next()
    {
        while (m_pending.isEmpty()) {
            // Reading the last line leaves m_at one past the size, which marks the end. For the 4
            // bytes "unit", end is 4 and m_at becomes 5, so the call after the last pending token
            // returns nothing, as do later ones.
            if (m_at > m_source.size())
                return std::nullopt;
            qsizetype end = m_source.indexOf('\n', m_at);
            if (end < 0)
                end = m_source.size();
            QByteArrayView line = m_source.sliced(m_at, end - m_at);
            if (line.endsWith('\r'))
                line.chop(1);
            m_at = end + 1;
            for (const PascalTokenSpan &span : tokenizePascalLine(line, m_state))
                if (span.kind != PascalToken::Space && span.kind != PascalToken::Comment
                    && span.kind != PascalToken::Directive)
                    m_pending << Token{span.kind, line.sliced(span.start, span.length).toByteArray()};
        }
        return m_pending.takeFirst();
    }

private:
    // A view, not a copy: the source must outlive this object. The tokens own their text.
    QByteArrayView m_source;
    qsizetype m_at = 0;
    // Carries an open comment from line to line, so that words on its later lines are still left
    // out.
    PascalLineState m_state;
    QList<Token> m_pending;
};

bool isWord(const std::optional<Token> &token, const char *word)
{
    // The end of the source matches nothing, so callers need no check of their own.
    return token && token->kind == PascalToken::Key && token->text.compare(word, Qt::CaseInsensitive) == 0;
}

bool isSymbol(const std::optional<Token> &token, char symbol)
{
    return token && token->kind == PascalToken::Symbol && token->text.startsWith(symbol);
}

bool isName(const std::optional<Token> &token)
{
    return token && token->kind == PascalToken::Identifier;
}

// A name with its dotted parts ("Moje.Narzedzia"); the token after it is left in `token`.
QByteArray dottedName(HeadTokens &tokens, std::optional<Token> &token)
{
    // `token` is read untested, so callers check it with isName first.
    QByteArray name = token->text;
    token = tokens.next();
    while (token && token->kind == PascalToken::Symbol && token->text == ".") {
        std::optional<Token> part = tokens.next();
        // A dot with no name after it is dropped: "Moje.;" gives "Moje" and leaves the ';' in
        // `token`.
        if (!isName(part)) {
            token = part;
            break;
        }
        name += '.' + part->text;
        token = tokens.next();
    }
    return name;
}

} // namespace

std::optional<QByteArray> unitNameOf(QByteArrayView source)
{
    HeadTokens tokens(source);
    if (!isWord(tokens.next(), "unit"))
        return std::nullopt;
    std::optional<Token> token = tokens.next();
    if (!isName(token))
        return QByteArray();
    return dottedName(tokens, token);
}

QList<QByteArray> usedUnitsOf(QByteArrayView source)
{
    HeadTokens tokens(source);
    std::optional<Token> token = tokens.next();
    if (isWord(token, "unit"))
        return {};
    if (isWord(token, "program")) {
        // program zadanie(input, output);
        while (token && !isSymbol(token, ';'))
            token = tokens.next();
        // Steps past the ';'. If the source ended before one, this again yields nothing and the
        // result is empty.
        token = tokens.next();
    }
    QList<QByteArray> units;
    if (!isWord(token, "uses"))
        return units;
    token = tokens.next();
    while (isName(token)) {
        units << dottedName(tokens, token);
        if (isWord(token, "in")) {
            token = tokens.next(); // the file's name, a string
            token = tokens.next();
        }
        if (!isSymbol(token, ','))
            break;
        token = tokens.next();
    }
    return units;
}

QByteArray unitSourceFileName(const QByteArray &unitName)
{
    // QByteArray::toLower changes ASCII letters only, and dots stay: "Moje.Narzedzia" gives
    // "moje.narzedzia.pas".
    return unitName.toLower() + ".pas";
}
