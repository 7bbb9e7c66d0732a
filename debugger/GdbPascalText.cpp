// SPDX-License-Identifier: GPL-3.0-or-later
#include "debugger/GdbPascalText.h"

#include "editor/PascalTokenizer.h"
#include "text/CodePage.h"
#include "text/LineBreak.h"

#include <QRegularExpression>

namespace {

// Turns text and bytes that GDB gives about a Pascal program into what the student sees. Values go
// through studentValueText, which settles lone characters and pointers itself and sends the rest
// to a scanner that copies plain text, decodes each literal to its raw bytes, then writes those
// bytes out again as one literal in Unicode. Type names are rewritten recursively, from the
// outermost array dimension or pointer inwards. File variables are read from fixed offsets in a
// memory dump. A table built once from the source gives identifiers their first spelling and their
// order.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The bytes of a string literal starting at `at` (a quote or #), and where it ends; nothing when
// there is none there.
struct Literal {
    QByteArray bytes;
    qsizetype end = 0;
};

// Joins neighbouring quoted runs and #n codes into one run of code page bytes; nothing is decoded
// to letters here. `end` stops after the last complete piece, so a broken piece after a good one
// is left for the caller to copy as it stands.
std::optional<Literal> literalAt(QByteArrayView text, qsizetype at)
{
    Literal literal;
    qsizetype i = at;
    bool any = false;
    for (;;) {
        if (i < text.size() && text[i] == '\'') {
            qsizetype j = i + 1;
            QByteArray part;
            bool closed = false;
            while (j < text.size()) {
                if (text[j] == '\'') {
                    // Two quotes in a row inside a run are one quote of the string, not its end.
                    if (j + 1 < text.size() && text[j + 1] == '\'') {
                        part += '\'';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                part += text[j++];
            }
            // GDB text may end inside a quoted run; `i` still points at the opening quote, so the
            // unfinished run adds no bytes.
            if (!closed)
                break;
            literal.bytes += part;
            i = j + 1;
            any = true;
        } else if (i + 1 < text.size() && text[i] == '#' && isDigit(text[i + 1])) {
            qsizetype j = i + 1;
            int code = 0;
            // Stopping once the code passes 255 keeps it at 2559 or less, however many digits
            // follow, so the int cannot overflow.
            while (j < text.size() && isDigit(text[j]) && code < 256)
                code = code * 10 + (text[j++] - '0');
            if (code > 255)
                break;
            literal.bytes += char(code);
            i = j;
            any = true;
        } else {
            break;
        }
    }
    if (!any)
        return std::nullopt;
    literal.end = i;
    return literal;
}

} // namespace

// Switches between quoted runs and #n codes byte by byte, with `quoted` telling whether a quote is
// open. The bytes Z, a, 10 open a quote, take both letters, close it and add #10, giving 'Za'#10.
QString pascalLiteralText(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("''");
    QString out;
    bool quoted = false;
    for (const char byte : bytes) {
        // Through uchar, since a plain char may be negative for bytes from 0x80 up and would then
        // pass as a control character.
        const auto code = uchar(byte);
        if (code < 0x20 || code == 0x7F) {
            if (quoted)
                out += QLatin1Char('\'');
            quoted = false;
            out += QLatin1Char('#') + QString::number(code);
            continue;
        }
        if (!quoted)
            out += QLatin1Char('\'');
        quoted = true;
        const QChar letter = code < 0x80 ? QChar(code) : QChar(dos852ToUnicode(code));
        out += letter;
        // The quote was already added once; the second one escapes it.
        if (letter == QLatin1Char('\''))
            out += letter;
    }
    if (quoted)
        out += QLatin1Char('\'');
    return out;
}

namespace {

// Copies text outside literals unchanged and re-encodes each literal it meets. Every pass moves
// `i` forward, also when a quote or # turns out to start no valid literal.
QString decodedLiterals(QByteArrayView text)
{
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const bool startsLiteral = c == '\'' || (c == '#' && i + 1 < text.size() && isDigit(text[i + 1]));
        // A # inside a word or number is no character code.
        const bool afterWord = i > 0 && (QChar::isLetterOrNumber(uchar(text[i - 1])) || text[i - 1] == '_');
        if (startsLiteral && !(c == '#' && afterWord)) {
            if (const std::optional<Literal> literal = literalAt(text, i)) {
                out += pascalLiteralText(literal->bytes);
                i = literal->end;
                continue;
            }
        }
        // Starting one past `i` copies a rejected quote or # as plain text instead of trying it
        // again for ever. The cuts fall only before ASCII characters, so no UTF-8 sequence is
        // split.
        qsizetype j = i + 1;
        while (j < text.size() && text[j] != '\'' && text[j] != '#')
            ++j;
        out += QString::fromUtf8(text.sliced(i, j - i));
        i = j;
    }
    static const QRegularExpression repeats(QStringLiteral("<repeats (\\d+) times>"));
    out.replace(repeats, QStringLiteral("(\\1 razy)"));
    return out;
}

} // namespace

QString studentValueText(QByteArrayView gdbValue)
{
    const QByteArrayView value = gdbValue.trimmed();
    // A character: its code, then its literal.
    static const QRegularExpression character(QStringLiteral("^\\d+ ('(?:[^']|'')'|#\\d+)$"));
    const QString whole = QString::fromUtf8(value);
    // The match position counts UTF-16 units but serves as a byte offset; the two agree because
    // only ASCII digits and a space come before the group. For 190 #190 it is 4, leaving #190 to
    // decode.
    if (const QRegularExpressionMatch match = character.match(whole); match.hasMatch())
        return decodedLiterals(value.sliced(match.capturedStart(1)));
    // A pointer, with or without its type in front.
    static const QRegularExpression pointer(QStringLiteral("^(?:\\(\\^[^()]*\\) )?(0x[0-9a-fA-F]+)$"));
    if (const QRegularExpressionMatch match = pointer.match(whole); match.hasMatch()) {
        const QString address = match.captured(1);
        return address.toULongLong(nullptr, 16) == 0 ? QStringLiteral("nil") : address;
    }
    return decodedLiterals(value);
}

// Each recursive call gets a shorter type, so the recursion ends. The lowest indices belong to
// this level's dimensions only and are not passed on, while the fallback is, so that an unnamed
// element or target type still gets its name.
QString pascalTypeName(QByteArrayView gdbType, const QList<qint64> &lowestIndices, const QString &fallback)
{
    QString type = QString::fromUtf8(gdbType.trimmed());
    if (type.isEmpty() || type.startsWith(QLatin1Char('<')))
        return fallback.isEmpty() ? type : fallback;
    if (type == QLatin1String("ShortString"))
        return QStringLiteral("string");
    // Must come before the dimension match, which accepts only digits or nothing between brackets.
    type.replace(QLatin1String("[variable length]"), QLatin1String("[]"));
    // Dimensions from the outermost: "SmallInt [2][3]".
    static const QRegularExpression dimensions(QStringLiteral("^(.*?)\\s*((?:\\[\\d*\\])+)$"));
    // Arrays are tried before pointers: SmallInt *[5] is an array whose elements are pointers, and
    // its element type SmallInt * is handled by the recursive call.
    if (const QRegularExpressionMatch match = dimensions.match(type); match.hasMatch()) {
        static const QRegularExpression dimension(QStringLiteral("\\[(\\d*)\\]"));
        QString name;
        int level = 0;
        for (auto it = dimension.globalMatch(match.captured(2)); it.hasNext(); ++level) {
            const QString count = it.next().captured(1);
            if (count.isEmpty()) {
                name += QStringLiteral("array of ");
                continue;
            }
            // With lowest indices 1 and 0, SmallInt [2][3] becomes array[1..2] of array[0..2] of
            // SmallInt. An open dimension also advances `level`, which keeps later ones paired
            // with their own index.
            const qint64 low = lowestIndices.value(level, 0);
            name += QStringLiteral("array[%1..%2] of ").arg(low).arg(low + count.toLongLong() - 1);
        }
        return name + pascalTypeName(match.captured(1).toUtf8(), {}, fallback);
    }
    if (type.endsWith(QLatin1Char('*')))
        return QLatin1Char('^') + pascalTypeName(type.chopped(1).toUtf8(), {}, fallback);
    // What C mode gives an expression that is no variable of the program, e.g. t[i] * 2.
    static const QHash<QString, QString> cTypes = {
        {QStringLiteral("int"), QStringLiteral("LongInt")},
        {QStringLiteral("unsigned int"), QStringLiteral("LongWord")},
        {QStringLiteral("long"), QStringLiteral("Int64")},
        {QStringLiteral("unsigned long"), QStringLiteral("QWord")},
        {QStringLiteral("double"), QStringLiteral("Double")},
        {QStringLiteral("float"), QStringLiteral("Single")},
        {QStringLiteral("char"), QStringLiteral("Char")},
        {QStringLiteral("bool"), QStringLiteral("Boolean")},
    };
    // A name not in the table, such as one the program declares, passes through unchanged.
    return cTypes.value(type.trimmed(), type.trimmed());
}

QString fileValueText(QByteArrayView hexBytes)
{
    constexpr int modeOffset = 4, nameOffset = 112;
    const QByteArray bytes = QByteArray::fromHex(hexBytes.toByteArray());
    // A short or failed memory read gives a question mark; past this check the mode bytes are
    // certain to be there.
    if (bytes.size() < nameOffset + 1)
        return QStringLiteral("?");
    // Put together from the lowest byte up, whatever the host's byte order: B1 D7 00 00 gives
    // 0xD7B1.
    const quint32 mode = quint32(uchar(bytes[modeOffset])) | quint32(uchar(bytes[modeOffset + 1])) << 8
                       | quint32(uchar(bytes[modeOffset + 2])) << 16 | quint32(uchar(bytes[modeOffset + 3])) << 24;
    QString state;
    switch (mode) {
    // Returns before the name is looked at, so a variable with mode 0 shows no name.
    case 0: return QStringLiteral("(nieprzypisany)");
    case 0xD7B0: state = QStringLiteral("zamknięty"); break;
    case 0xD7B1: state = QStringLiteral("otwarty do odczytu"); break;
    case 0xD7B2: state = QStringLiteral("otwarty do zapisu"); break;
    case 0xD7B3: state = QStringLiteral("otwarty do odczytu i zapisu"); break;
    case 0xD7B4: state = QStringLiteral("otwarty do dopisywania"); break;
    default: state = QStringLiteral("tryb %1").arg(mode, 0, 16);
    }
    // The name is UTF-16, up to its first NUL.
    QString name;
    // Ends at the first NUL or at the last whole pair of bytes, so a name cut off by the end of
    // the dump is shown as far as it was read.
    for (qsizetype at = nameOffset; at + 1 < bytes.size(); at += 2) {
        const char16_t unit = char16_t(uchar(bytes[at]) | uchar(bytes[at + 1]) << 8);
        if (unit == 0)
            break;
        name += QChar(unit);
    }
    return QLatin1Char('\'') + name.replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("' (") + state
         + QLatin1Char(')');
}

SourceSpellings::SourceSpellings(QByteArrayView source)
{
    // Kept across lines, so that a comment spanning several lines is still known as one on the
    // next line.
    PascalLineState state;
    for (const QByteArray &line : linesOf(source)) {
        for (const PascalTokenSpan &span : tokenizePascalLine(line, state)) {
            if (span.kind != PascalToken::Identifier && span.kind != PascalToken::Key)
                continue;
            const QString word = QString::fromLatin1(line.sliced(span.start, span.length));
            const QString key = word.toLower();
            // The first spelling wins. The place is the table's size before the insert, so it
            // counts different words, not occurrences: in Suma, x, suma, Suma gets 0, x gets 1 and
            // the last word changes nothing.
            if (!m_spellings.contains(key))
                m_spellings.insert(key, {word, int(m_spellings.size())});
        }
    }
}

QString SourceSpellings::of(const QString &name) const
{
    const auto found = m_spellings.constFind(name.toLower());
    return found == m_spellings.constEnd() ? name : found->text;
}

int SourceSpellings::firstPlace(const QString &name) const
{
    const auto found = m_spellings.constFind(name.toLower());
    // Stored places run from 0 to size minus 1, so the size itself sorts an unknown name after all
    // known ones; unknown names share that place.
    return found == m_spellings.constEnd() ? int(m_spellings.size()) : found->place;
}
