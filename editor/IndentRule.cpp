// SPDX-License-Identifier: GPL-3.0-or-later
// The rules read the significant tokens (not blanks, comments or directives) backwards from the
// line typed in, statement by statement, skipping a block or a bracket from its end to its opener
// at once (matchPairAt), so that the work grows with the statements read and not with the text.
#include "editor/IndentRule.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

enum class Word {
    Semicolon, CloseBracket, OpenBracket,
    Begin, Repeat, Case, Record, Try, Finally, Except, Class, Object,
    End, Until, Then, Do, Else, Of,
    Var, Const, Type, Label, Procedure, Function,
    Interface, Implementation, Initialization, Finalization,
    Other,
};

Word wordOf(QByteArrayView text)
{
    std::string lowered(text.begin(), text.end());
    for (char &c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    static const std::map<std::string, Word, std::less<>> words = {
        {"begin", Word::Begin}, {"repeat", Word::Repeat}, {"case", Word::Case}, {"record", Word::Record},
        {"try", Word::Try}, {"finally", Word::Finally}, {"except", Word::Except}, {"class", Word::Class},
        {"object", Word::Object}, {"end", Word::End}, {"until", Word::Until}, {"then", Word::Then},
        {"do", Word::Do}, {"else", Word::Else}, {"of", Word::Of}, {"var", Word::Var}, {"const", Word::Const},
        {"type", Word::Type}, {"label", Word::Label}, {"procedure", Word::Procedure}, {"function", Word::Function},
        {"interface", Word::Interface}, {"implementation", Word::Implementation},
        {"initialization", Word::Initialization}, {"finalization", Word::Finalization},
    };
    const auto found = words.find(lowered);
    return found == words.end() ? Word::Other : found->second;
}

bool isOneOf(Word word, std::initializer_list<Word> words)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The words after which a statement or a declaration begins: what stands before the first token
// of one.
bool endsBeforeAStatement(Word word)
{
    return isOneOf(word, {Word::Semicolon, Word::Begin, Word::Repeat, Word::Then, Word::Do, Word::Else, Word::Of,
                          Word::Try, Word::Finally, Word::Except, Word::Record, Word::Class, Word::Object, Word::Var,
                          Word::Const, Word::Type, Word::Label, Word::Interface, Word::Implementation,
                          Word::Initialization, Word::Finalization});
}

// The words whose part is written one step deeper on the lines after them.
bool opensIndentedPart(Word word)
{
    return isOneOf(word, {Word::Begin, Word::Then, Word::Do, Word::Else, Word::Repeat, Word::Of, Word::Var,
                          Word::Const, Word::Type, Word::Record});
}

struct Token {
    int line;
    int index; // among the line's significant tokens
    int start;
    int length;
    Word word;
};

// A statement (or a declaration) read backwards: its first token, and the token before it.
struct Statement {
    Token first;
    std::optional<Token> before;
};

class Reader {
public:
    explicit Reader(const PascalLines &lines) : m_lines(lines) {}

    const std::vector<Token> &tokens(int line)
    {
        if (const auto found = m_tokens.find(line); found != m_tokens.end())
            return found->second;
        const QByteArray bytes = m_lines.line(line).toByteArray();
        PascalLineState state = m_lines.stateAt(line);
        std::vector<Token> tokens;
        for (const PascalTokenSpan &span : tokenizePascalLine(bytes, state)) {
            if (span.kind == PascalToken::Space || span.kind == PascalToken::Comment || span.kind == PascalToken::Directive)
                continue;
            Word word = Word::Other;
            if (span.kind == PascalToken::Key || span.kind == PascalToken::Identifier)
                word = wordOf(QByteArrayView(bytes).sliced(span.start, span.length));
            else if (span.kind == PascalToken::Symbol && span.length == 1)
                word = bytes[span.start] == ';'                                ? Word::Semicolon
                     : bytes[span.start] == ')' || bytes[span.start] == ']' ? Word::CloseBracket
                     : bytes[span.start] == '(' || bytes[span.start] == '[' ? Word::OpenBracket
                                                                            : Word::Other;
            tokens.push_back({line, int(tokens.size()), span.start, span.length, word});
        }
        return m_tokens.emplace(line, std::move(tokens)).first->second;
    }

    int indentation(int line) const { return lineIndentation(m_lines.line(line)); }

    std::optional<Token> previous(const Token &token)
    {
        if (token.index > 0)
            return tokens(token.line)[std::size_t(token.index - 1)];
        for (int line = token.line - 1; line >= 0; --line)
            if (!tokens(line).empty())
                return tokens(line).back();
        return std::nullopt;
    }

    // The opener of the block or bracket that the token ends; none when it is left open.
    std::optional<Token> openerOf(const Token &closer)
    {
        const std::optional<PairMatch> pair = matchPairAt(m_lines, closer.line, closer.start);
        if (!pair || !pair->other)
            return std::nullopt;
        for (const Token &token : tokens(pair->other->line))
            if (token.start == pair->other->start)
                return token;
        return std::nullopt;
    }

    // The statement that the token belongs to, read back to the word before it.
    Statement statementOf(const Token &token)
    {
        Statement statement{token, std::nullopt};
        for (std::optional<Token> before = previous(token); before; before = previous(statement.first)) {
            if (endsBeforeAStatement(before->word)) {
                statement.before = before;
                break;
            }
            if (isOneOf(before->word, {Word::End, Word::Until, Word::CloseBracket})) {
                const std::optional<Token> opener = openerOf(*before);
                if (!opener)
                    break;
                statement.first = *opener;
            } else {
                statement.first = *before;
            }
        }
        return statement;
    }

    // The `if` statement whose `else` this is; none for the `else` of a `case`.
    std::optional<Statement> ifOfElse(const Token &elseWord)
    {
        const Statement thenBody = statementOf(elseWord);
        if (!thenBody.before || thenBody.before->word != Word::Then)
            return std::nullopt;
        return statementOf(*thenBody.before);
    }

    // The `case` statement whose `else` this is: its branches end with ";" back to its `of`.
    std::optional<Statement> caseOfElse(const Token &elseWord)
    {
        Statement branch = statementOf(elseWord);
        while (branch.before && branch.before->word == Word::Semicolon)
            branch = statementOf(*branch.before);
        if (!branch.before || branch.before->word != Word::Of)
            return std::nullopt;
        Statement selector = statementOf(*branch.before);
        if (selector.first.word != Word::Case)
            return std::nullopt;
        return selector;
    }

    // The statement whose one-statement body of `then`, `do` or `else` this is, and so on up;
    // the statement itself when it is no such body.
    Statement outermostBody(Statement statement)
    {
        while (statement.before && isOneOf(statement.before->word, {Word::Then, Word::Do, Word::Else})) {
            if (statement.before->word == Word::Else) {
                const std::optional<Statement> ifStatement = ifOfElse(*statement.before);
                if (!ifStatement)
                    break;
                statement = *ifStatement;
            } else {
                statement = statementOf(*statement.before);
            }
        }
        return statement;
    }

    // The depth a statement stands at: its line's, or a step deeper when it follows an opener
    // on the same line (`begin x := 1;`).
    int depthOf(const Statement &statement)
    {
        const int indent = indentation(statement.first.line);
        if (statement.first.index > 0 && statement.before && statement.before->line == statement.first.line
            && isOneOf(statement.before->word, {Word::Begin, Word::Repeat, Word::Try, Word::Finally, Word::Except}))
            return indent + indentStep;
        return indent;
    }

    // The depth of the declaration section that a word at the token would end: its `var`,
    // `const`, `type` or `label`. None outside one; a section of more than a hundred declarations
    // is read no further.
    std::optional<int> sectionDepth(const Token &token)
    {
        Statement statement = statementOf(token);
        for (int read = 0; read < 100 && statement.before && statement.before->word == Word::Semicolon; ++read)
            statement = statementOf(*statement.before);
        if (!statement.before || !isOneOf(statement.before->word, {Word::Var, Word::Const, Word::Type, Word::Label}))
            return std::nullopt;
        return indentation(statement.before->line);
    }

private:
    const PascalLines &m_lines;
    std::map<int, std::vector<Token>> m_tokens;
};

} // namespace

int lineIndentation(QByteArrayView line)
{
    int columns = 0;
    for (const char c : line) {
        if (c == ' ')
            ++columns;
        else if (c == '\t')
            columns = (columns / 8 + 1) * 8;
        else
            break;
    }
    return columns;
}

int indentAfterLine(const PascalLines &lines, int line)
{
    Reader reader(lines);
    const int indent = reader.indentation(line);
    if (reader.tokens(line).empty())
        return indent;
    const Token last = reader.tokens(line).back();
    switch (last.word) {
    case Word::Then:
    case Word::Do:
        return reader.depthOf(reader.statementOf(last)) + indentStep;
    case Word::Else:
        if (const std::optional<Statement> ifStatement = reader.ifOfElse(last))
            return reader.depthOf(*ifStatement) + indentStep;
        return indent + indentStep;
    case Word::Semicolon:
        return reader.depthOf(reader.outermostBody(reader.statementOf(last)));
    default:
        return opensIndentedPart(last.word) ? indent + indentStep : indent;
    }
}

std::optional<int> indentOfFirstWord(const PascalLines &lines, int line, int caret)
{
    Reader reader(lines);
    const std::vector<Token> &tokens = reader.tokens(line);
    if (tokens.empty())
        return std::nullopt;
    const Token first = tokens.front();
    const int indent = reader.indentation(line);
    // The line's first word, nothing but blanks before it, ending right at the caret.
    if (first.start + first.length != caret || !lines.line(line).first(first.start).trimmed().isEmpty())
        return std::nullopt;
    std::optional<int> wanted;
    switch (first.word) {
    case Word::End:
    case Word::Until:
        if (const std::optional<Token> opener = reader.openerOf(first)) {
            wanted = reader.indentation(opener->line);
        } else {
            wanted = 0;
            for (int above = line - 1; above >= 0; --above) {
                if (lines.line(above).trimmed().isEmpty())
                    continue;
                const int aboveIndent = reader.indentation(above);
                const bool opens = !reader.tokens(above).empty() && opensIndentedPart(reader.tokens(above).back().word);
                wanted = opens ? aboveIndent : std::max(0, aboveIndent - indentStep);
                break;
            }
        }
        break;
    case Word::Else:
        if (const std::optional<Statement> ifStatement = reader.ifOfElse(first))
            wanted = reader.depthOf(*ifStatement);
        else if (const std::optional<Statement> caseStatement = reader.caseOfElse(first))
            wanted = reader.depthOf(*caseStatement);
        break;
    case Word::Begin:
        if (const std::optional<Token> before = reader.previous(first)) {
            if (before->word == Word::Then || before->word == Word::Do) {
                wanted = reader.depthOf(reader.statementOf(*before));
                break;
            }
            if (before->word == Word::Else) {
                if (const std::optional<Statement> ifStatement = reader.ifOfElse(*before))
                    wanted = reader.depthOf(*ifStatement);
                break;
            }
        }
        wanted = reader.sectionDepth(first);
        break;
    case Word::Var:
    case Word::Const:
    case Word::Type:
    case Word::Label:
    case Word::Procedure:
    case Word::Function:
        wanted = reader.sectionDepth(first);
        break;
    default:
        break;
    }
    if (!wanted || *wanted >= indent)
        return std::nullopt;
    return wanted;
}
