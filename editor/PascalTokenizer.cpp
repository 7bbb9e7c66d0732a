// SPDX-License-Identifier: GPL-3.0-or-later
// Pascal token rules: Object Pascal reserved words and the common procedure and class
// directives, comments, compiler directives, asm blocks, numbers, strings.
#include "editor/PascalTokenizer.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {

// Lower case, sorted: looked up by binary search.
constexpr auto reservedWords = std::to_array<std::string_view>({
    "absolute", "abstract", "and", "array", "as", "asm", "assembler", "automated", "begin",
    "case", "cdecl", "class", "const", "constructor", "contains", "default", "deprecated", "destructor",
    "dispid", "dispinterface", "div", "do", "downto", "dynamic", "else", "end", "except",
    "exports", "external", "file", "finalization", "finally", "for", "forward", "function",
    "goto", "if", "implementation", "in", "inherited", "initialization", "inline", "interface",
    "is", "label", "library", "mod", "nil", "not", "object", "of", "or", "out", "overload",
    "override", "package", "packed", "pascal", "platform", "private", "procedure", "program",
    "property", "protected", "public", "published", "raise", "record", "register",
    "reintroduce", "repeat", "requires", "resourcestring", "safecall", "set", "shl", "shr",
    "stdcall", "string", "stringresource", "then", "threadvar", "to", "try", "type", "unit",
    "until", "uses", "var", "virtual", "while", "with", "xor",
});

// Reserved only inside a property declaration, so that Read, Write or Index elsewhere stay
// the identifiers they usually are. `default` is always reserved: an array property's
// default follows the `;` that ends the declaration.
constexpr auto propertyWords = std::to_array<std::string_view>({
    "implements", "index", "nodefault", "read", "readonly", "stored", "write",
    "writeonly",
});

static_assert(std::ranges::is_sorted(reservedWords));
static_assert(std::ranges::is_sorted(propertyWords));

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isIdentifierChar(char c) { return isLetter(c) || isDigit(c); }
bool isSpace(char c) { return uchar(c) <= 0x20; }
bool isHigh(char c) { return uchar(c) >= 0x80; }

std::string lowered(QByteArrayView word)
{
    std::string result(word.begin(), word.end());
    for (char &c : result) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return result;
}

template<std::size_t N>
bool contains(const std::array<std::string_view, N> &words, const std::string &word)
{
    return std::ranges::binary_search(words, std::string_view(word));
}

bool isDirective(PascalOpenComment comment)
{
    return comment == PascalOpenComment::BraceDirective || comment == PascalOpenComment::ParenDirective;
}

class LineScanner {
public:
    LineScanner(QByteArrayView line, PascalLineState &state) : m_line(line), m_state(state) {}

    QList<PascalTokenSpan> run()
    {
        if (m_state.comment != PascalOpenComment::None)
            finishComment(0);
        while (m_pos < m_line.size()) {
            if (!scanComment())
                m_state.inAsm ? scanAsm() : scanPascal();
        }
        return m_spans;
    }

private:
    char at(qsizetype i) const { return i < m_line.size() ? m_line[i] : '\0'; }

    template<typename Predicate>
    void skipWhile(Predicate predicate)
    {
        while (m_pos < m_line.size() && predicate(m_line[m_pos]))
            ++m_pos;
    }

    // Ends the span that began at `start`; asm text joins the asm span before it.
    void add(qsizetype start, PascalToken kind)
    {
        if (kind == PascalToken::Asm && !m_spans.isEmpty() && m_spans.last().kind == kind
            && m_spans.last().start + m_spans.last().length == start) {
            m_spans.last().length += int(m_pos - start);
            return;
        }
        m_spans.append({int(start), int(m_pos - start), kind});
    }

    // A comment or directive opening at the current byte, in Pascal text and in asm alike.
    bool scanComment()
    {
        const char c = at(m_pos), next = at(m_pos + 1);
        const qsizetype start = m_pos;
        if (c == '{') {
            m_state.comment = next == '$' ? PascalOpenComment::BraceDirective : PascalOpenComment::Brace;
            m_pos += 1;
        } else if (c == '(' && next == '*') {
            m_state.comment = at(m_pos + 2) == '$' ? PascalOpenComment::ParenDirective : PascalOpenComment::Paren;
            m_pos += 2;
        } else if (c == '/' && next == '/') {
            m_pos = m_line.size();
            add(start, PascalToken::Comment);
            return true;
        } else {
            return false;
        }
        finishComment(start);
        return true;
    }

    // Runs to the closer of the open comment, or to the line end leaving it open.
    void finishComment(qsizetype start)
    {
        const PascalToken kind = isDirective(m_state.comment) ? PascalToken::Directive : PascalToken::Comment;
        const bool brace = m_state.comment == PascalOpenComment::Brace
            || m_state.comment == PascalOpenComment::BraceDirective;
        const QByteArrayView rest = m_line.sliced(m_pos);
        const qsizetype closer = brace ? rest.indexOf('}') : rest.indexOf(QByteArrayView("*)"));
        if (closer < 0) {
            m_pos = m_line.size();
        } else {
            m_pos += closer + (brace ? 1 : 2);
            m_state.comment = PascalOpenComment::None;
        }
        // An empty line inside a comment has no span: every span holds at least one byte.
        if (m_pos > start)
            add(start, kind);
    }

    // Inside asm everything is asm text but comments and the `end` that closes the block;
    // a quoted string is skipped whole so that an 'end' in it closes nothing.
    void scanAsm()
    {
        const qsizetype start = m_pos;
        const char c = m_line[m_pos];
        if (c == '\'') {
            const qsizetype close = m_line.sliced(m_pos + 1).indexOf('\'');
            m_pos = close < 0 ? m_line.size() : m_pos + 1 + close + 1;
        } else if (isIdentifierChar(c) || c == '@' || c == '$') {
            skipWhile([](char b) { return isIdentifierChar(b) || b == '@' || b == '$'; });
            if (lowered(m_line.sliced(start, m_pos - start)) == "end") {
                m_state.inAsm = false;
                add(start, PascalToken::Key);
                return;
            }
        } else {
            ++m_pos;
        }
        add(start, PascalToken::Asm);
    }

    void scanPascal()
    {
        const qsizetype start = m_pos;
        const char c = m_line[m_pos];
        if (isSpace(c)) {
            skipWhile(isSpace);
            add(start, PascalToken::Space);
        } else if (isLetter(c)) {
            skipWhile(isIdentifierChar);
            add(start, wordKind(m_line.sliced(start, m_pos - start)));
        } else if (isDigit(c)) {
            add(start, scanNumber());
        } else if (c == '$' && isHexDigit(at(m_pos + 1))) {
            ++m_pos;
            skipWhile(isHexDigit);
            add(start, PascalToken::Hex);
        } else if (c == '#' && (isDigit(at(m_pos + 1)) || (at(m_pos + 1) == '$' && isHexDigit(at(m_pos + 2))))) {
            m_pos += at(m_pos + 1) == '$' ? 2 : 1;
            skipWhile(isHexDigit);
            add(start, PascalToken::Char);
        } else if (c == '\'') {
            scanString();
            add(start, PascalToken::String);
        } else if (isHigh(c)) {
            skipWhile(isHigh);
            add(start, PascalToken::Symbol);
        } else {
            ++m_pos;
            trackProperty(c);
            add(start, PascalToken::Symbol);
        }
    }

    PascalToken wordKind(QByteArrayView word)
    {
        const std::string key = lowered(word);
        if (contains(reservedWords, key)) {
            if (key == "asm") {
                m_state.inAsm = true;
            } else if (key == "property") {
                m_state.inProperty = true;
                m_state.propertyDepth = 0;
            }
            return PascalToken::Key;
        }
        if (m_state.inProperty && contains(propertyWords, key))
            return PascalToken::Key;
        return PascalToken::Identifier;
    }

    // Digits, then an optional fraction and exponent. "1..9" is a range: a dot makes a real
    // number only with a digit after it.
    PascalToken scanNumber()
    {
        PascalToken kind = PascalToken::Number;
        skipWhile(isDigit);
        if (at(m_pos) == '.' && isDigit(at(m_pos + 1))) {
            ++m_pos;
            skipWhile(isDigit);
            kind = PascalToken::Float;
        }
        if (at(m_pos) == 'e' || at(m_pos) == 'E') {
            qsizetype digits = m_pos + 1;
            if (at(digits) == '+' || at(digits) == '-')
                ++digits;
            if (isDigit(at(digits))) {
                m_pos = digits;
                skipWhile(isDigit);
                kind = PascalToken::Float;
            }
        }
        return kind;
    }

    // From the opening quote past the closing one; '' stands for a quote. An unclosed
    // string ends with its line.
    void scanString()
    {
        ++m_pos;
        for (;;) {
            const qsizetype quote = m_line.sliced(m_pos).indexOf('\'');
            if (quote < 0) {
                m_pos = m_line.size();
                return;
            }
            m_pos += quote + 1;
            if (at(m_pos) != '\'')
                return;
            ++m_pos;
        }
    }

    // A property declaration ends at the first ';' outside its index brackets.
    void trackProperty(char symbol)
    {
        if (!m_state.inProperty)
            return;
        if (symbol == '(' || symbol == '[')
            m_state.propertyDepth = std::min(m_state.propertyDepth + 1, PascalLineState::maxPropertyDepth);
        else if (symbol == ')' || symbol == ']')
            m_state.propertyDepth = std::max(m_state.propertyDepth - 1, 0);
        else if (symbol == ';' && m_state.propertyDepth == 0)
            m_state.inProperty = false;
    }

    QByteArrayView m_line;
    PascalLineState &m_state;
    qsizetype m_pos = 0;
    QList<PascalTokenSpan> m_spans;
};

} // namespace

int PascalLineState::toInt() const
{
    return int(comment) | (inAsm ? 0x8 : 0) | (inProperty ? 0x10 : 0) | (propertyDepth << 8);
}

PascalLineState PascalLineState::fromInt(int value)
{
    PascalLineState state;
    const int comment = value & 0x7;
    if (comment <= int(PascalOpenComment::ParenDirective))
        state.comment = PascalOpenComment(comment);
    state.inAsm = value & 0x8;
    state.inProperty = value & 0x10;
    state.propertyDepth = (value >> 8) & maxPropertyDepth;
    return state;
}

QList<PascalTokenSpan> tokenizePascalLine(QByteArrayView line, PascalLineState &state)
{
    return LineScanner(line, state).run();
}

PascalToken pascalLineBreakToken(const PascalLineState &state)
{
    if (isDirective(state.comment))
        return PascalToken::Directive;
    if (state.comment != PascalOpenComment::None)
        return PascalToken::Comment;
    return state.inAsm ? PascalToken::Asm : PascalToken::Space;
}
