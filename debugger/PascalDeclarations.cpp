// SPDX-License-Identifier: GPL-3.0-or-later
#include "debugger/PascalDeclarations.h"

#include "editor/PascalTokenizer.h"
#include "text/LineBreak.h"

#include <QSet>

#include <utility>

// One token in two spellings: comparisons and lookups use the lower-case one, a type's text keeps
// the source's. Only identifiers and keywords are words; signs, numbers and strings are not, so
// they cannot be taken for names. Lines count from 1.
struct PascalDeclarations::Token {
    QByteArray text;
    QByteArray lower;
    bool word = false;
    int line = 0;
};

namespace {

// Compares exactly, so the word must already be in lower case.
bool isOneOf(const QByteArray &word, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (word == w)
            return true;
    return false;
}

bool isRoutineWord(const QByteArray &word)
{
    return isOneOf(word, {"procedure", "function", "constructor", "destructor", "operator"});
}

// These words end a list of declarations. The section readers stop in front of them without taking
// them, and their caller decides what comes next. "class" is among them for class methods.
bool isSectionWord(const QByteArray &word)
{
    return isRoutineWord(word)
        || isOneOf(word, {"var", "threadvar", "type", "const", "resourcestring", "label", "begin", "asm", "implementation",
                          "interface", "initialization", "finalization", "end", "class", "exports"});
}

// Words that may follow a routine's header, each with its own semicolon; readRoutine skips them to
// find out whether a body comes.
bool isDirective(const QByteArray &word)
{
    return isOneOf(word, {"forward", "overload", "inline", "external", "cdecl", "stdcall", "register", "pascal",
                          "safecall", "assembler", "virtual", "override", "abstract", "reintroduce", "static",
                          "public", "export", "far", "near", "nostackframe", "iocheck", "local", "varargs",
                          "deprecated", "platform", "experimental", "unimplemented", "alias", "interrupt", "noreturn"});
}

} // namespace

// Walks the tokens once and fills the scopes and records of the declarations it was given. Scope 0
// is the file and must exist beforehand; readRoutine appends one for each routine and calls itself
// for nested ones. Scopes are passed as indices, since appending may move them and leave a
// reference dangling. There are no errors: what is not understood is skipped, and each loop must
// move on or end.
class PascalDeclarations::Reader {
public:
    Reader(PascalDeclarations &declarations, QList<Token> tokens) : m_d(declarations), m_tokens(std::move(tokens)) {}

    void readFile()
    {
        // Routines in the interface part are headers only. Looking for their bodies would swallow
        // the declarations after them.
        bool interface = false;
        while (!atEnd()) {
            const QByteArray word = lower();
            if (word == "var" || word == "threadvar") {
                next();
                readVariables(0);
            } else if (word == "type") {
                next();
                readTypes(0);
            } else if (word == "const" || word == "resourcestring") {
                next();
                readConstants(0);
            } else if (word == "interface") {
                interface = true;
                next();
            } else if (word == "implementation") {
                interface = false;
                next();
            } else if (isRoutineWord(word) || (word == "class" && isRoutineWord(peek(1)))) {
                // "class" starts a routine only right before a routine word.
                readRoutine(0, interface);
            } else if (word == "begin" || word == "initialization") {
                // A routine's own "begin" is consumed by readRoutine, so one seen here belongs to
                // the file itself.
                return; // statements only from here on
            } else {
                next();
            }
        }
    }

private:
    bool atEnd() const { return m_at >= m_tokens.size(); }
    QByteArray lower() const { return atEnd() ? QByteArray() : m_tokens[m_at].lower; }
    QByteArray peek(qsizetype ahead) const
    {
        return m_at + ahead < m_tokens.size() ? m_tokens[m_at + ahead].lower : QByteArray();
    }
    bool isWord() const { return !atEnd() && m_tokens[m_at].word; }
    int line() const { return atEnd() ? 0 : m_tokens[m_at].line; }
    void next() { ++m_at; }
    // Goes past the next such symbol outside brackets, or to the end. In "(a; b);" the first
    // semicolon is passed over.
    void skipPast(const char *symbol)
    {
        int depth = 0;
        while (!atEnd()) {
            const QByteArray t = lower();
            if (t == "(" || t == "[")
                ++depth;
            else if (t == ")" || t == "]")
                --depth;
            // The depth is updated before the test, so skipPast(")") called on a "(" ends after
            // the bracket matching it.
            next();
            if (depth <= 0 && t == symbol)
                return;
        }
    }

    // Joins the tokens in one fixed spacing, whatever the source had: "array [ 1 .. 10 ] of
    // Integer" becomes "array[1..10] of Integer". elementType tests for these very forms, and
    // m_records is keyed by such texts, so a change of spacing here must be carried through there.
    QString textOf(qsizetype from, qsizetype to) const
    {
        QString text;
        for (qsizetype i = from; i < to; ++i) {
            const QByteArray &t = m_tokens[i].text;
            if (i > from) {
                const QByteArray &before = m_tokens[i - 1].text;
                const bool glued = isOneOf(t, {"[", "]", ")", ",", ";", "..", ".", ":"})
                                || isOneOf(before, {"[", "(", "..", "^", "."});
                if (!glued)
                    text += QLatin1Char(' ');
            }
            text += QString::fromLatin1(t);
        }
        return text;
    }

    // Names separated by commas and the colon after them; false (and nothing taken) when that is
    // not what follows.
    bool readNames(QStringList &names)
    {
        const qsizetype start = m_at;
        for (;;) {
            if (!isWord()) {
                m_at = start;
                return false;
            }
            // Pascal ignores case, so names are stored in lower case and must be looked up that
            // way.
            names << QString::fromLatin1(lower());
            next();
            if (lower() == ",") {
                next();
                continue;
            }
            if (lower() == ":") {
                next();
                return true;
            }
            // Goes back to the start so that the caller can read the same tokens as something
            // else.
            m_at = start;
            names.clear();
            return false;
        }
    }

    // A type's words up to the end of its declaration, its record types' fields kept by their text.
    QString readType(bool stopAtEquals)
    {
        const qsizetype start = m_at;
        int depth = 0;
        while (!atEnd()) {
            const QByteArray t = lower();
            // The ending token is left for the caller. ")" closes a parameter list or a record's
            // variant, "end" a last field without a semicolon, and "=" begins a first value: "x:
            // Integer = 5" gives "Integer". Inside brackets none of them counts.
            if (depth == 0 && (t == ";" || t == ")" || t == "end" || t == "absolute" || (stopAtEquals && t == "=")))
                break;
            if (t == "(" || t == "[") {
                ++depth;
            } else if (t == ")" || t == "]") {
                --depth;
            } else if (t == "record" || t == "object") {
                // "packed" belongs to the record's text. Were it left out, the key would differ
                // from the type's text and memberType would not find the fields.
                const qsizetype from = m_at > start && m_tokens[m_at - 1].lower == "packed" ? m_at - 1 : m_at;
                next();
                QHash<QString, QString> fields = readFields();
                // readFields has moved past "end", so the key is the record's complete text. It
                // equals what elementType leaves of "array[1..3] of record x: Integer; end", which
                // is how an element's fields are found.
                m_d.m_records.insert(textOf(from, m_at), std::move(fields));
                continue;
            } else if (t == "class" && !isOneOf(peek(1), {";", "of"})) {
                // A class's body is skipped and its fields are not kept. "class;" and "class of"
                // have no body to skip.
                next();
                // The loop's own step also runs after the last "end", so the cursor stands behind
                // it.
                for (int nested = 1; !atEnd() && nested > 0; next()) {
                    if (isOneOf(lower(), {"record", "object"}))
                        ++nested;
                    else if (lower() == "end")
                        --nested;
                }
                continue;
            }
            next();
        }
        return textOf(start, m_at);
    }

    // After "record": its fields up to and past its "end".
    QHash<QString, QString> readFields()
    {
        QHash<QString, QString> fields;
        while (!atEnd() && lower() != "end") {
            if (lower() == "case") {
                // case [tag:] type of: a named tag is a field.
                next();
                QStringList tag;
                // "case Boolean of" has no tag: readNames finds no colon and goes back, and only
                // the type is skipped.
                const bool named = readNames(tag);
                const qsizetype typeStart = m_at;
                while (!atEnd() && lower() != "of")
                    next();
                if (named)
                    for (const QString &name : tag)
                        fields.insert(name, textOf(typeStart, m_at));
                // Past "of". A record's case has no "end" of its own, so no nesting is counted,
                // and the fields of all variants go into the same table.
                next();
                continue;
            }
            QStringList names;
            if (readNames(names)) {
                // A variant's label (true: (…)) names no field.
                if (lower() == "(")
                    continue;
                // The semicolon after the type stays and is stepped over by the loop's last line.
                const QString type = readType(false);
                for (const QString &name : names)
                    fields.insert(name, type);
                continue;
            }
            next();
        }
        next();
        return fields;
    }

    void readVariables(int scope)
    {
        while (!atEnd() && !isSectionWord(lower())) {
            QStringList names;
            if (!readNames(names)) {
                // Moves on by at least one token, without which the loop would not end.
                skipPast(";");
                continue;
            }
            const QString type = readType(true);
            for (const QString &name : names)
                m_d.m_scopes[scope].variables.insert(name, type);
            // Skips what readType stopped at: a first value or an "absolute" clause.
            skipPast(";");
        }
    }

    void readTypes(int scope)
    {
        while (!atEnd() && !isSectionWord(lower())) {
            if (!isWord()) {
                next();
                continue;
            }
            const QString name = QString::fromLatin1(lower());
            next();
            while (!atEnd() && lower() != "=" && lower() != ";")
                next(); // a generic's parameters
            // No definition follows, so nothing is recorded for this name.
            if (lower() != "=") {
                skipPast(";");
                continue;
            }
            next();
            // readType adds records but no scopes, so the scope reached before the call stays
            // valid during it.
            m_d.m_scopes[scope].types.insert(name, readType(false));
            skipPast(";");
        }
    }

    void readConstants(int scope)
    {
        while (!atEnd() && !isSectionWord(lower())) {
            QStringList names;
            // A typed constant is a variable with a first value.
            if (readNames(names)) {
                const QString type = readType(true);
                for (const QString &name : names)
                    m_d.m_scopes[scope].variables.insert(name, type);
            }
            // An untyped constant such as "N = 10;" has no colon and is only skipped.
            skipPast(";");
        }
    }

    void readParameters(int scope)
    {
        next(); // (
        while (!atEnd() && lower() != ")") {
            // The modifier is no part of the name or its type.
            if (isOneOf(lower(), {"var", "const", "out", "constref"}))
                next();
            QStringList names;
            // An untyped parameter such as "var Buffer" fails here and is passed over below, with
            // no type recorded.
            if (readNames(names)) {
                const QString type = readType(true);
                for (const QString &name : names)
                    m_d.m_scopes[scope].variables.insert(name, type);
            }
            // A default value, then the next group.
            while (!atEnd() && lower() != ";" && lower() != ")") {
                // A bracketed part is skipped whole, so that its ")" is not taken for the end of
                // the parameters.
                if (lower() == "(")
                    skipPast(")");
                else
                    next();
            }
            if (lower() == ";")
                next();
        }
        next(); // )
    }

    void readRoutine(int parent, bool headerOnly)
    {
        if (lower() == "class")
            next();
        const int first = line();
        next();
        QByteArray name;
        // The last word wins, so a method TList.Add is known as "add".
        while (isWord() || lower() == ".") {
            if (isWord())
                name = lower();
            next();
        }
        const int scope = int(m_d.m_scopes.size());
        // The last line starts equal to the first and grows as the body is read.
        m_d.m_scopes.append(Scope{first, first, parent, {}, {}});
        if (lower() == "(")
            readParameters(scope);
        if (lower() == ":") {
            next();
            const QString result = readType(false);
            // Inside a function its result goes by "result" and by the function's own name, so
            // both get the type.
            m_d.m_scopes[scope].variables.insert(QStringLiteral("result"), result);
            m_d.m_scopes[scope].variables.insert(QString::fromLatin1(name), result);
        }
        skipPast(";");
        bool body = !headerOnly;
        // A header may carry several directives, each skipped with its arguments, such as the
        // library named after "external".
        while (isDirective(lower())) {
            if (lower() == "forward" || lower() == "external")
                body = false;
            skipPast(";");
        }
        if (!body) {
            // Lines start at 1, so innermostScope cannot choose this scope. It stays in the list,
            // as removing it would shift the indices of others.
            m_d.m_scopes[scope].lastLine = 0; // holds no line
            return;
        }
        while (!atEnd() && lower() != "begin" && lower() != "asm") {
            const QByteArray word = lower();
            if (word == "var" || word == "threadvar") {
                next();
                readVariables(scope);
            } else if (word == "type") {
                next();
                readTypes(scope);
            } else if (word == "const") {
                next();
                readConstants(scope);
            } else if (isRoutineWord(word)) {
                // The nested routine takes its own body, so its "begin" does not end this loop.
                // This scope becomes its parent, which makes the outer names visible inside it.
                readRoutine(scope, false);
            } else {
                next();
            }
        }
        // The body, to the end that closes it.
        int depth = 0;
        // The first token is "begin" or "asm", so the depth is 1 before the test below. For "begin
        // if a then begin end; end" it goes 1, 2, 1, 0 and the loop stops. Without a closing "end"
        // the scope reaches to the file's last token.
        while (!atEnd()) {
            const QByteArray word = lower();
            if (isOneOf(word, {"begin", "case", "try", "asm", "record", "object"}))
                ++depth;
            else if (word == "end")
                --depth;
            m_d.m_scopes[scope].lastLine = line();
            next();
            if (depth == 0)
                break;
        }
    }

    PascalDeclarations &m_d;
    QList<Token> m_tokens;
    qsizetype m_at = 0;
};

// The file's scope exists even without a source, since every lookup starts or ends at index 0.
PascalDeclarations::PascalDeclarations() : m_scopes{Scope{}} {}

PascalDeclarations::PascalDeclarations(QByteArrayView source)
{
    QList<Token> tokens;
    // One state is handed on from line to line, for what runs over a line's end, such as a
    // comment.
    PascalLineState state;
    int number = 0;
    for (const QByteArray &lineBytes : linesOf(source)) {
        ++number;
        const QByteArrayView line(lineBytes);
        for (const PascalTokenSpan &span : tokenizePascalLine(line, state)) {
            const QByteArrayView text = line.sliced(span.start, span.length);
            switch (span.kind) {
            case PascalToken::Space:
            case PascalToken::Comment:
            case PascalToken::Directive:
                break;
            case PascalToken::Symbol:
                // One token a sign, but for the range's "..".
                for (qsizetype i = 0; i < text.size(); ++i) {
                    // Signs may come joined, as in ");", but the reader compares single ones. The
                    // range stays whole, so "1..10" gives three tokens.
                    const bool range = text[i] == '.' && i + 1 < text.size() && text[i + 1] == '.';
                    const QByteArray sign = text.sliced(i, range ? 2 : 1).toByteArray();
                    tokens.append({sign, sign, false, number});
                    i += range ? 1 : 0;
                }
                break;
            case PascalToken::Identifier:
            case PascalToken::Key:
                tokens.append({text.toByteArray(), text.toByteArray().toLower(), true, number});
                break;
            default:
                tokens.append({text.toByteArray(), text.toByteArray().toLower(), false, number});
            }
        }
    }
    // Must come before the reader runs, as it writes the file's declarations into index 0.
    m_scopes.append(Scope{});
    Reader(*this, std::move(tokens)).readFile();
}

int PascalDeclarations::innermostScope(int line) const
{
    int innermost = 0;
    for (int i = 1; i < m_scopes.size(); ++i)
        if (m_scopes[i].firstLine <= line && line <= m_scopes[i].lastLine
            && (innermost == 0 || m_scopes[i].firstLine >= m_scopes[innermost].firstLine))
            innermost = i;
    return innermost;
}

QString PascalDeclarations::nameType(const QString &name, int line) const
{
    // Goes outwards through the parents, so a local name hides an outer one. A line of 0 or less
    // searches the file's scope only. The file's parent must be negative for the walk to end.
    for (int scope = line > 0 ? innermostScope(line) : 0; scope >= 0; scope = m_scopes[scope].parent)
        if (const auto found = m_scopes[scope].variables.constFind(name); found != m_scopes[scope].variables.constEnd())
            return *found;
    return {};
}

QString PascalDeclarations::resolved(QString type, int line) const
{
    // The limit ends a circle such as A = B and B = A. Each step searches again from the innermost
    // scope, and a text that names no type, such as "^TNode", comes back as it is.
    for (int step = 0; step < 16; ++step) {
        const QString key = type.toLower();
        bool found = false;
        for (int scope = line > 0 ? innermostScope(line) : 0; scope >= 0 && !found; scope = m_scopes[scope].parent)
            if (const auto definition = m_scopes[scope].types.constFind(key); definition != m_scopes[scope].types.constEnd()) {
                type = *definition;
                found = true;
            }
        if (!found)
            break;
    }
    return type;
}

QString PascalDeclarations::memberType(const QString &type, const QString &field, int line) const
{
    // The resolved text is itself the key, written by readType. An unknown record or field gives
    // an empty text, which ends the walk in typeOf.
    return m_records.value(resolved(type, line)).value(field);
}

QString PascalDeclarations::elementType(const QString &type, int indices, int line) const
{
    QString array = resolved(type, line);
    const QString lower = array.toLower();
    if (lower.startsWith(QLatin1String("packed ")))
        array = array.mid(7);
    if (lower == QLatin1String("string") || lower == QLatin1String("ansistring") || lower == QLatin1String("shortstring")
        || lower.startsWith(QLatin1String("string[")))
        return indices == 1 ? QStringLiteral("char") : QString();
    // Each "array of" uses up one index; the rest apply to its element.
    if (array.startsWith(QLatin1String("array of "), Qt::CaseInsensitive)) {
        const QString element = array.mid(9);
        return indices == 1 ? element : elementType(element, indices - 1, line);
    }
    if (!array.startsWith(QLatin1String("array["), Qt::CaseInsensitive))
        return {};
    // The dimensions between the brackets, split at their own commas.
    QStringList dimensions;
    int depth = 0;
    // Both start behind "array[", which is six characters long.
    qsizetype from = 6, at = 6;
    for (; at < array.size(); ++at) {
        const QChar c = array[at];
        if (c == QLatin1Char('[') || c == QLatin1Char('('))
            ++depth;
        else if ((c == QLatin1Char(']') || c == QLatin1Char(')')) && depth > 0)
            --depth;
        else if (c == QLatin1Char(']'))
            break;
        // Only a comma outside inner brackets parts two dimensions: "array[1..3, 1..4] of Integer"
        // gives "1..3" and "1..4".
        if (depth == 0 && c == QLatin1Char(',')) {
            dimensions << array.mid(from, at - from).trimmed();
            from = at + 1;
        }
    }
    // The last dimension has no comma after it and is added here.
    dimensions << array.mid(from, at - from).trimmed();
    const QString rest = array.mid(at + 1).trimmed();
    if (!rest.startsWith(QLatin1String("of "), Qt::CaseInsensitive))
        return {};
    const QString element = rest.mid(3);
    // Fewer indices than dimensions leave a smaller array: one index into "array[1..3, 1..4] of
    // Integer" gives "array[1..4] of Integer". Two give "Integer", and a third is tried on
    // "Integer", which yields nothing.
    if (indices < dimensions.size())
        return QStringLiteral("array[%1] of %2").arg(dimensions.mid(indices).join(QStringLiteral(", ")), element);
    if (indices == dimensions.size())
        return element;
    return elementType(element, int(indices - dimensions.size()), line);
}

// Reads a name and then its suffixes from left to right, carrying the type along: for
// "p^.items[2]" the type of p, what it points to, the field's type, the element's type. A step
// without an answer leaves the type empty, and that is the result.
QString PascalDeclarations::typeOf(QByteArrayView expression, int line) const
{
    // Lower case matches the stored names.
    const QByteArray text = expression.toByteArray().trimmed().toLower();
    qsizetype at = 0;
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || c == '_' || (c >= '0' && c <= '9'); };
    const auto word = [&] {
        const qsizetype start = at;
        // A digit may not come first, so "2" is no name.
        while (at < text.size() && isLetter(text[at]) && !(at == start && text[at] >= '0' && text[at] <= '9'))
            ++at;
        return QString::fromLatin1(text.mid(start, at - start));
    };
    const QString name = word();
    if (name.isEmpty())
        return {};
    QString type = nameType(name, line);
    while (!type.isEmpty() && at < text.size()) {
        const char c = text[at];
        if (c == ' ') {
            ++at;
        } else if (c == '.') {
            ++at;
            while (at < text.size() && text[at] == ' ')
                ++at;
            const QString field = word();
            if (field.isEmpty())
                return {};
            type = memberType(type, field, line);
        } else if (c == '[') {
            // Counts the commas directly inside these brackets: "[i, f(x, y)]" has two indices,
            // since the second comma lies one level deeper.
            int depth = 0, indices = 1;
            for (; at < text.size(); ++at) {
                if (text[at] == '[' || text[at] == '(')
                    ++depth;
                else if (text[at] == ']' || text[at] == ')')
                    --depth;
                else if (text[at] == ',' && depth == 1)
                    ++indices;
                if (depth == 0)
                    break;
            }
            // The bracket is not closed.
            if (at >= text.size())
                return {};
            ++at;
            type = elementType(type, indices, line);
        } else if (c == '^') {
            ++at;
            // The pointer may hide behind a name: with PNode = ^TNode the type becomes "TNode".
            // Any other type cannot be followed and gives an empty text.
            const QString pointer = resolved(type, line);
            type = pointer.startsWith(QLatin1Char('^')) ? pointer.mid(1) : QString();
        } else {
            return {}; // an expression of another kind: its type is GDB's to tell
        }
    }
    return type;
}

QString shownDeclaredType(const QString &type)
{
    // A record's text holds all its fields, too long to show, so only its keyword stays. Other
    // types are shown in full, an array of records included.
    const QString lower = type.toLower();
    if (lower.startsWith(QLatin1String("record ")) || lower.startsWith(QLatin1String("packed record ")))
        return lower.startsWith(QLatin1String("packed")) ? QStringLiteral("packed record") : QStringLiteral("record");
    return type;
}
