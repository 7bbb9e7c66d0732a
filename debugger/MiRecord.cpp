// SPDX-License-Identifier: GPL-3.0-or-later
#include "debugger/MiRecord.h"

namespace {

// Deeper values are refused: no answer of the debugger nests anywhere near this.
constexpr int maxDepth = 64;

// A cursor over one line that only moves forward. parseMiRecord reads the leading sign and the
// token through it, then results, which calls value for each result, and value calls itself for
// nested ones. A failed read may leave the cursor midway, so the caller gives up the whole line
// instead of trying something else. It holds a view: the line's bytes must outlive it.
class Reader {
public:
    explicit Reader(QByteArrayView line) : m_line(line) {}

    bool atEnd() const { return m_at >= m_line.size(); }
    // A zero byte in the line looks the same as the end here, so loops test atEnd as well.
    char peek() const { return atEnd() ? '\0' : m_line[m_at]; }
    bool take(char c)
    {
        // Without the end check, asking for '\0' at the end would succeed and move past the line.
        if (peek() != c || atEnd())
            return false;
        ++m_at;
        return true;
    }
    QByteArrayView rest() const { return m_line.sliced(m_at); }

    std::optional<quint64> token()
    {
        quint64 value = 0;
        const qsizetype start = m_at;
        while (!atEnd() && peek() >= '0' && peek() <= '9') {
            const quint64 digit = quint64(peek() - '0');
            // Tests before multiplying, so the sum cannot wrap. With value 1844674407370955161 a
            // digit 5 still gives the largest quint64, while a digit 6 lowers the limit to
            // 1844674407370955160 and is refused.
            if (value > (~quint64(0) - digit) / 10)
                return std::nullopt; // too long for a token: no record
            value = value * 10 + digit;
            ++m_at;
        }
        if (m_at == start)
            return std::nullopt;
        return value;
    }

    // A variable or a class: any bytes up to the next '=' or ',' (or the end).
    QByteArray word(bool stopAtEquals)
    {
        const qsizetype start = m_at;
        // Quotes, brackets and braces end a word too, so "done{" gives "done" and the brace is
        // left for the caller to refuse. The word may be empty; callers must check that.
        while (!atEnd() && peek() != ',' && !(stopAtEquals && peek() == '=') && peek() != '{' && peek() != '['
               && peek() != '"' && peek() != '}' && peek() != ']')
            ++m_at;
        return m_line.sliced(start, m_at - start).toByteArray();
    }

    // Reads from the opening quote past the closing one and undoes the escapes. Nothing comes back
    // when the closing quote is absent or the line ends right after a backslash.
    std::optional<QByteArray> cString()
    {
        if (!take('"'))
            return std::nullopt;
        QByteArray text;
        while (!atEnd()) {
            const char c = m_line[m_at++];
            if (c == '"')
                return text;
            if (c != '\\') {
                text += c;
                continue;
            }
            if (atEnd())
                return std::nullopt;
            const char e = m_line[m_at++];
            switch (e) {
            case 'n': text += '\n'; break;
            case 't': text += '\t'; break;
            case 'r': text += '\r'; break;
            case 'b': text += '\b'; break;
            case 'f': text += '\f'; break;
            case 'v': text += '\v'; break;
            case 'a': text += '\a'; break;
            case 'e': text += '\033'; break;
            default:
                if (e >= '0' && e <= '7') {
                    int value = e - '0';
                    // Takes at most three octal digits, the first already read: \303 gives 3, then
                    // 24, then 195, the byte 0xC3. A shorter escape ends at the first character
                    // that is no octal digit.
                    for (int digits = 1; digits < 3 && peek() >= '0' && peek() <= '7' && !atEnd(); ++digits)
                        value = value * 8 + (m_line[m_at++] - '0');
                    // Three digits can reach 511, so only the low eight bits are kept.
                    text += char(value & 0xFF);
                } else {
                    text += e; // \" \\ \' and any other character stand for themselves
                }
            }
        }
        return std::nullopt;
    }

    std::optional<MiValue> value(int depth)
    {
        // results starts at depth 1, so 64 levels are read and the next is refused, which bounds
        // the recursion.
        if (depth > maxDepth)
            return std::nullopt;
        MiValue v;
        if (peek() == '"') {
            std::optional<QByteArray> text = cString();
            if (!text)
                return std::nullopt;
            v.text = std::move(*text);
            return v;
        }
        const char open = peek();
        if (open != '{' && open != '[')
            return std::nullopt;
        ++m_at;
        const char close = open == '{' ? '}' : ']';
        v.kind = open == '{' ? MiValue::Kind::Tuple : MiValue::Kind::List;
        // An empty {} or [] must be caught here, because the loop below requires an item first and
        // after every comma.
        if (take(close))
            return v;
        // A list holds values or results, never both.
        const bool namedItems = open == '{' || (peek() != '"' && peek() != '{' && peek() != '[');
        // The first item has settled whether names are expected, so a mixed list fails: in
        // [a="1","2"] the second item yields an empty name, and in ["1",a="2"] value refuses the
        // letter.
        do {
            MiResult item;
            if (namedItems) {
                item.name = word(true);
                if (item.name.isEmpty() || !take('='))
                    return std::nullopt;
            }
            std::optional<MiValue> child = value(depth + 1);
            if (!child)
                return std::nullopt;
            item.value = std::move(*child);
            v.children.push_back(std::move(item));
        } while (take(','));
        if (!take(close))
            return std::nullopt;
        return v;
    }

    // (","result)* to the end of the line.
    bool results(MiValue &tuple)
    {
        // Set even when no result follows, so that a bare ^done carries an empty tuple and not an
        // empty string.
        tuple.kind = MiValue::Kind::Tuple;
        while (take(',')) {
            MiResult item;
            item.name = word(true);
            if (item.name.isEmpty() || !take('='))
                return false;
            std::optional<MiValue> child = value(1);
            if (!child)
                return false;
            item.value = std::move(*child);
            tuple.children.push_back(std::move(item));
        }
        // Anything left over, such as text after a closing brace, makes the line no record.
        return atEnd();
    }

private:
    QByteArrayView m_line;
    qsizetype m_at = 0;
};

void printValue(QByteArray &out, const MiValue &value)
{
    if (value.kind == MiValue::Kind::String) {
        out += miQuoted(value.text);
        return;
    }
    const bool tuple = value.kind == MiValue::Kind::Tuple;
    out += tuple ? '{' : '[';
    bool first = true;
    for (const MiResult &child : value.children) {
        if (!std::exchange(first, false))
            out += ',';
        // A tuple's child gets its name and '=' in each case, a list's child only when it has a
        // name, so both forms of list keep their shape.
        if (tuple || !child.name.isEmpty())
            out += child.name + '=';
        printValue(out, child.value);
    }
    out += tuple ? '}' : ']';
}

} // namespace

const MiValue *MiValue::field(QByteArrayView name) const
{
    // Names may repeat in a tuple; later ones are reached only by walking the children.
    for (const MiResult &child : children)
        if (child.name == name)
            return &child.value;
    return nullptr;
}

QByteArray MiValue::string(QByteArrayView name) const
{
    const MiValue *value = field(name);
    return value && value->kind == Kind::String ? value->text : QByteArray();
}

// Goes down the whole tree, as comparing the children compares their values in turn. Order counts:
// {a="1",b="2"} differs from {b="2",a="1"}.
bool MiValue::operator==(const MiValue &other) const
{
    return kind == other.kind && text == other.text && children == other.children;
}

std::optional<MiRecord> parseMiRecord(QByteArrayView line)
{
    while (line.endsWith('\r'))
        line.chop(1);
    MiRecord record;
    // The prompt may come with a space after it, hence the trimming. A fresh record already has
    // the kind Prompt.
    if (line.trimmed() == "(gdb)")
        return record;
    Reader reader(line);
    const char first = reader.peek();
    // Stream records have no token, so they are tested before the digits; a digit followed by '~'
    // falls to the default below.
    if (first == '~' || first == '@' || first == '&') {
        reader.take(first);
        record.kind = first == '~' ? MiRecord::Kind::Console
                    : first == '@' ? MiRecord::Kind::Target
                                   : MiRecord::Kind::Log;
        std::optional<QByteArray> text = reader.cString();
        if (!text || !reader.atEnd())
            return std::nullopt;
        record.text = std::move(*text);
        return record;
    }
    if (first >= '0' && first <= '9') {
        record.token = reader.token();
        if (!record.token)
            return std::nullopt;
    }
    switch (reader.peek()) {
    case '^': record.kind = MiRecord::Kind::Result; break;
    case '*': record.kind = MiRecord::Kind::ExecAsync; break;
    case '+': record.kind = MiRecord::Kind::StatusAsync; break;
    case '=': record.kind = MiRecord::Kind::NotifyAsync; break;
    default: return std::nullopt;
    }
    reader.take(reader.peek());
    // Only the variables' names stop at '='; a class runs on to the comma.
    record.className = reader.word(false);
    if (record.className.isEmpty() || !reader.results(record.results))
        return std::nullopt;
    return record;
}

QByteArray printMiRecord(const MiRecord &record)
{
    QByteArray out;
    switch (record.kind) {
    // Prompt and stream records return at once, so a token, class or results set on them are not
    // printed.
    case MiRecord::Kind::Prompt: return QByteArrayLiteral("(gdb) ");
    case MiRecord::Kind::Console: return '~' + miQuoted(record.text);
    case MiRecord::Kind::Target: return '@' + miQuoted(record.text);
    case MiRecord::Kind::Log: return '&' + miQuoted(record.text);
    case MiRecord::Kind::Result: out = "^"; break;
    case MiRecord::Kind::ExecAsync: out = "*"; break;
    case MiRecord::Kind::StatusAsync: out = "+"; break;
    case MiRecord::Kind::NotifyAsync: out = "="; break;
    }
    // The sign is already in the text, so the token goes before it: 12 and "^" become "12^".
    if (record.token)
        out.prepend(QByteArray::number(*record.token));
    out += record.className;
    for (const MiResult &result : record.results.children) {
        out += ',' + result.name + '=';
        printValue(out, result.value);
    }
    return out;
}

QByteArray miQuoted(QByteArrayView text)
{
    QByteArray out = "\"";
    for (const char c : text) {
        const auto byte = uchar(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            // Other control bytes become exactly three octal digits, so a digit that follows is
            // not drawn into the escape: byte 1 and then '7' give \0017. Bytes from 0x80 up pass
            // unchanged.
            if (byte < 0x20 || byte == 0x7F) {
                out += '\\';
                // The byte's top two bits, then three and three: 0x1B gives 0, 3, 3 and 0x7F gives
                // 1, 7, 7.
                out += char('0' + (byte >> 6));
                out += char('0' + ((byte >> 3) & 7));
                out += char('0' + (byte & 7));
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}
