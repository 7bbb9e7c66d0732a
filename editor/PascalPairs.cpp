// SPDX-License-Identifier: GPL-3.0-or-later
// Pair ends are found by walking the significant tokens (not blanks, comments or directives)
// outward from the caret, line by line, so that the work grows with the distance to the other
// end and not with the text.
#include "editor/PascalPairs.h"

#include <map>
#include <string>
#include <vector>

namespace {

enum class Kind {
    OpenParen, CloseParen, OpenBracket, CloseBracket,
    Begin, Case, Record, Try, Repeat, Asm, Object, Class,
    End, Until,
    Of, Semicolon, Colon, ClassMember, Other,
};

struct Token {
    int start;
    int length;
    Kind kind;
};

Kind wordKind(QByteArrayView word)
{
    std::string lowered(word.begin(), word.end());
    for (char &c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    static const std::map<std::string, Kind, std::less<>> words = {
        {"begin", Kind::Begin}, {"case", Kind::Case}, {"record", Kind::Record}, {"try", Kind::Try},
        {"repeat", Kind::Repeat}, {"asm", Kind::Asm}, {"object", Kind::Object}, {"class", Kind::Class},
        {"end", Kind::End}, {"until", Kind::Until}, {"of", Kind::Of},
        // What follows `class` when it declares no class of its own.
        {"function", Kind::ClassMember}, {"procedure", Kind::ClassMember}, {"constructor", Kind::ClassMember},
        {"destructor", Kind::ClassMember}, {"operator", Kind::ClassMember}, {"property", Kind::ClassMember},
        {"var", Kind::ClassMember}, {"threadvar", Kind::ClassMember},
    };
    const auto found = words.find(lowered);
    return found == words.end() ? Kind::Other : found->second;
}

Kind symbolKind(QByteArrayView line, const PascalTokenSpan &span)
{
    if (span.length != 1)
        return Kind::Other;
    switch (line[span.start]) {
    case '(': return Kind::OpenParen;
    case ')': return Kind::CloseParen;
    case '[': return Kind::OpenBracket;
    case ']': return Kind::CloseBracket;
    case ';': return Kind::Semicolon;
    // A colon alone, not the start of ":=".
    case ':': return span.start + 1 < line.size() && line[span.start + 1] == '=' ? Kind::Other : Kind::Colon;
    default: return Kind::Other;
    }
}

bool isBracket(Kind kind)
{
    return kind == Kind::OpenParen || kind == Kind::CloseParen || kind == Kind::OpenBracket || kind == Kind::CloseBracket;
}

bool isBlockWord(Kind kind)
{
    return kind >= Kind::Begin && kind <= Kind::Class;
}

bool isCloser(Kind kind)
{
    return kind == Kind::End || kind == Kind::Until;
}

bool closes(Kind opener, Kind closer)
{
    switch (closer) {
    case Kind::CloseParen: return opener == Kind::OpenParen;
    case Kind::CloseBracket: return opener == Kind::OpenBracket;
    case Kind::Until: return opener == Kind::Repeat;
    case Kind::End: return isBlockWord(opener) && opener != Kind::Repeat;
    default: return false;
    }
}

// The significant tokens of the lines, read as they are needed and kept.
class Tokens {
public:
    explicit Tokens(const PascalLines &lines) : m_lines(lines) {}

    int lineCount() const { return m_lines.lineCount(); }

    const std::vector<Token> &of(int line)
    {
        const auto found = m_tokens.find(line);
        if (found != m_tokens.end())
            return found->second;
        // The state a line before it ended in, when it was read, saves asking the lines.
        const auto before = m_endStates.find(line - 1);
        PascalLineState state = before != m_endStates.end() ? before->second : m_lines.stateAt(line);
        const QByteArrayView bytes = m_lines.line(line);
        std::vector<Token> tokens;
        for (const PascalTokenSpan &span : tokenizePascalLine(bytes, state)) {
            if (span.kind == PascalToken::Key || span.kind == PascalToken::Identifier)
                tokens.push_back({span.start, span.length, wordKind(bytes.sliced(span.start, span.length))});
            else if (span.kind == PascalToken::Symbol)
                tokens.push_back({span.start, span.length, symbolKind(bytes, span)});
            else if (span.kind != PascalToken::Space && span.kind != PascalToken::Comment
                     && span.kind != PascalToken::Directive)
                tokens.push_back({span.start, span.length, Kind::Other});
        }
        m_endStates[line] = state;
        return m_tokens.emplace(line, std::move(tokens)).first->second;
    }

private:
    const PascalLines &m_lines;
    std::map<int, std::vector<Token>> m_tokens;
    std::map<int, PascalLineState> m_endStates;
};

// A place among the significant tokens: a line and a token's index in it.
class Cursor {
public:
    Cursor(Tokens &tokens, int line, int index) : m_tokens(&tokens), m_line(line), m_index(index) {}

    const Token &token() const { return m_tokens->of(m_line)[std::size_t(m_index)]; }
    Kind kind() const { return token().kind; }
    PairEnd end() const { return {m_line, token().start, token().length}; }

    // Moves to the next or previous significant token; false at the text's end or start.
    bool next()
    {
        for (int line = m_line, index = m_index + 1; line < m_tokens->lineCount(); ++line, index = 0) {
            if (index < int(m_tokens->of(line).size())) {
                m_line = line;
                m_index = index;
                return true;
            }
        }
        return false;
    }
    bool previous()
    {
        for (int line = m_line, index = m_index - 1; line >= 0;) {
            if (index >= 0) {
                m_line = line;
                m_index = index;
                return true;
            }
            if (--line >= 0)
                index = int(m_tokens->of(line).size()) - 1;
        }
        return false;
    }

private:
    Tokens *m_tokens;
    int m_line;
    int m_index;
};

// How far a look around a word goes before it gives up: a declaration's head is short.
constexpr int lookLimit = 256;

// A case inside a record opens no block of its own (the record's end closes it): after its `of`,
// its first label is followed by a parenthesized field list, where a statement never begins
// with a bracket.
bool isVariantPart(Cursor at)
{
    bool afterOf = false;
    int depth = 0;
    for (int steps = 0; steps < lookLimit && at.next(); ++steps) {
        const Kind kind = at.kind();
        if (kind == Kind::OpenParen || kind == Kind::OpenBracket) {
            ++depth;
        } else if (kind == Kind::CloseParen || kind == Kind::CloseBracket) {
            --depth;
        } else if (depth == 0 && (isCloser(kind) || isBlockWord(kind) || (kind == Kind::Semicolon && !afterOf))) {
            return false;
        } else if (depth == 0 && kind == Kind::Of) {
            afterOf = true;
        } else if (depth == 0 && afterOf && kind == Kind::Colon) {
            return at.next() && at.kind() == Kind::OpenParen;
        }
    }
    return false;
}

// `class` declares a class with an end unless it is a forward declaration (`class;`,
// `class(TBase);`), a class reference (`class of`) or a class member (`class function`).
bool declaresClass(Cursor at)
{
    if (!at.next())
        return false;
    if (at.kind() == Kind::OpenParen) {
        for (int depth = 1, steps = 0; depth > 0; ++steps) {
            if (steps == lookLimit || !at.next())
                return false;
            if (at.kind() == Kind::OpenParen)
                ++depth;
            else if (at.kind() == Kind::CloseParen)
                --depth;
        }
        return at.next() && at.kind() != Kind::Semicolon;
    }
    return at.kind() != Kind::Semicolon && at.kind() != Kind::Of && at.kind() != Kind::ClassMember;
}

bool opensBlock(const Cursor &at)
{
    switch (at.kind()) {
    case Kind::Case:
        return !isVariantPart(at);
    case Kind::Object: {
        // `of object`: a method pointer type.
        Cursor before = at;
        return !before.previous() || before.kind() != Kind::Of;
    }
    case Kind::Class:
        return declaresClass(at);
    default:
        return isBlockWord(at.kind());
    }
}

bool isPairEnd(const Cursor &at)
{
    return isBracket(at.kind()) || isCloser(at.kind()) || opensBlock(at);
}

bool opens(const Cursor &at)
{
    return at.kind() == Kind::OpenParen || at.kind() == Kind::OpenBracket || (isBlockWord(at.kind()) && opensBlock(at));
}

// The other end of the pair that the end at `at` opens (forward) or closes (backward). Brackets
// pair within the block they stand in: leaving that block leaves them open. Blocks pair whatever
// brackets stand between them. A closer that does not fit the nearest open end (`]` for `(`,
// `until` for `begin`) leaves the pair open.
std::optional<PairEnd> otherEnd(Cursor at, bool forward)
{
    const bool brackets = isBracket(at.kind());
    std::vector<Kind> open{at.kind()};
    int blocks = 0;
    while (forward ? at.next() : at.previous()) {
        const Kind kind = at.kind();
        const bool closer = isCloser(kind) || kind == Kind::CloseParen || kind == Kind::CloseBracket;
        const bool block = isCloser(kind) || (isBlockWord(kind) && opensBlock(at));
        if (brackets && block) {
            blocks += isCloser(kind) == forward ? -1 : 1;
            if (blocks < 0)
                return std::nullopt;
            continue;
        }
        if (brackets ? !isBracket(kind) : !block)
            continue;
        if (closer != forward) {
            open.push_back(kind);
            continue;
        }
        if (!(forward ? closes(open.back(), kind) : closes(kind, open.back())))
            return std::nullopt;
        open.pop_back();
        if (open.empty())
            return at.end();
    }
    return std::nullopt;
}

} // namespace

PascalTextLines::PascalTextLines(const QByteArray &text)
{
    PascalLineState state;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        m_states.append(state);
        tokenizePascalLine(line, state);
        m_lines.append(line);
    }
}

std::optional<PairMatch> matchPairAt(const PascalLines &lines, int line, int column)
{
    if (line < 0 || line >= lines.lineCount())
        return std::nullopt;
    Tokens tokens(lines);
    const std::vector<Token> &onLine = tokens.of(line);
    // The token at the caret first, then the one that ends at it.
    std::optional<Cursor> at;
    for (int index = 0; index < int(onLine.size()) && !at; ++index) {
        const Token &token = onLine[std::size_t(index)];
        if (token.start <= column && column < token.start + token.length && isPairEnd(Cursor(tokens, line, index)))
            at.emplace(tokens, line, index);
    }
    for (int index = 0; index < int(onLine.size()) && !at; ++index) {
        const Token &token = onLine[std::size_t(index)];
        if (token.start + token.length == column && isPairEnd(Cursor(tokens, line, index)))
            at.emplace(tokens, line, index);
    }
    if (!at)
        return std::nullopt;
    return PairMatch{at->end(), otherEnd(*at, opens(*at))};
}
