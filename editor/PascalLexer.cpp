// SPDX-License-Identifier: GPL-3.0-or-later
// The Pascal highlighter over QsciLexerCustom: attribute table, base font and lazy styling.
#include "editor/PascalLexer.h"

#include "editor/QtColors.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <string>

namespace {

struct Attribute {
    const char *description;
    TColor foreground;
    bool bold;
    bool italic;
};

// By PascalToken.
constexpr std::array<Attribute, pascalTokenCount> attributes = {{
    {"Assembler", clNone, true, false},
    {"Comment", clScrollBar, true, false},
    {"Directive", clNone, false, true},
    {"Identifier", clNone, true, false},
    {"Reserved word", clWhite, true, false},
    {"Number", clLime, true, false},
    {"Real number", clNone, true, false},
    {"Hexadecimal number", clNone, false, false},
    {"Space", clNone, true, false},
    {"String", clOlive, true, false},
    {"Character", clNone, true, false},
    {"Symbol", clNone, true, false},
}};

const Attribute &attributeOf(PascalToken kind) { return attributes[std::size_t(kind)]; }

long sendTo(const QsciScintilla *sci, unsigned int message, long wParam = 0, long lParam = 0)
{
    return sci->SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
}

// The document's bytes as the two contiguous halves either side of the editor's gap, read
// without moving it: a moved gap copies the text between it and the range, and the next key
// typed at the old place copies it back.
class DocumentBytes {
public:
    DocumentBytes(const QsciScintilla *sci, long length)
        : m_length(length)
        , m_gap(std::clamp(sendTo(sci, QsciScintillaBase::SCI_GETGAPPOSITION), 0L, length))
        , m_before(rangePointer(sci, 0, m_gap))
        , m_after(rangePointer(sci, m_gap, length - m_gap))
    {
    }

    // Where the line from `from` ends: its first CR or LF, or the end of the text.
    long lineEnd(long from) const
    {
        if (from < m_gap) {
            const long end = breakIn(m_before, from, m_gap);
            if (end < m_gap)
                return end;
            from = m_gap;
        }
        return m_gap + breakIn(m_after, from - m_gap, m_length - m_gap);
    }

    // The line break at `at` is CR LF, CR or LF as Scintilla counts lines.
    long breakLength(long at) const
    {
        if (at >= m_length)
            return 0;
        return byteAt(at) == '\r' && at + 1 < m_length && byteAt(at + 1) == '\n' ? 2 : 1;
    }

    // Only a range across the gap is copied, into `scratch`.
    QByteArrayView view(long from, long to, QByteArray &scratch) const
    {
        if (to <= m_gap)
            return {m_before + from, to - from};
        if (from >= m_gap)
            return {m_after + (from - m_gap), to - from};
        scratch = QByteArray(m_before + from, m_gap - from);
        scratch.append(m_after, to - m_gap);
        return scratch;
    }

private:
    static const char *rangePointer(const QsciScintilla *sci, long from, long length)
    {
        return reinterpret_cast<const char *>(sendTo(sci, QsciScintillaBase::SCI_GETRANGEPOINTER, from, length));
    }
    static long breakIn(const char *bytes, long from, long to)
    {
        while (from < to && bytes[from] != '\n' && bytes[from] != '\r')
            ++from;
        return from;
    }
    char byteAt(long at) const { return at < m_gap ? m_before[at] : m_after[at - m_gap]; }

    long m_length;
    long m_gap;
    const char *m_before;
    const char *m_after;
};

// Styles reach Scintilla in blocks this large, one call and one repaint request each.
constexpr qsizetype styleBlock = 1 << 20;
// One idle step's share of the event loop.
constexpr qint64 idleStepMs = 3;
// The idle styling starts once Scintilla has asked for nothing for this long: keys typed one
// after another find the event loop free.
constexpr int idleStartMs = 50;

} // namespace

PascalLexer::PascalLexer(QObject *parent)
    : QsciLexerCustom(parent)
    , m_fontColor(toQColor(clYellow))
    , m_background(toQColor(clHotLight))
{
    for (std::size_t i = 0; i < attributes.size(); ++i)
        m_foregrounds[i] = attributes[i].foreground;
    m_font.setFamily(QStringLiteral("Courier New"));
    m_font.setPointSize(10); // QScintilla takes point sizes only
    applyBase();
    m_clock.start();
    m_idleStyling.setSingleShot(true);
    connect(&m_idleStyling, &QTimer::timeout, this, &PascalLexer::styleWhileIdle);
}

const char *PascalLexer::language() const
{
    return "Pascal";
}

QString PascalLexer::description(int style) const
{
    if (style < 0 || style >= pascalTokenCount)
        return {};
    return QString::fromLatin1(attributes[std::size_t(style)].description);
}

int PascalLexer::styleOf(PascalToken kind)
{
    return int(kind);
}

void PascalLexer::setAttributeForeground(PascalToken kind, TColor color)
{
    m_foregrounds[std::size_t(kind)] = color;
    applyForeground(kind);
}

TColor PascalLexer::attributeForeground(PascalToken kind) const
{
    return m_foregrounds[std::size_t(kind)];
}

void PascalLexer::setBase(const QFont &font, const QColor &fontColor, const QColor &background)
{
    m_font = font;
    m_fontColor = fontColor;
    m_background = background;
    applyBase();
}

void PascalLexer::applyForeground(PascalToken kind)
{
    const TColor color = m_foregrounds[std::size_t(kind)];
    setColor(color == clNone ? m_fontColor : toQColor(color), styleOf(kind));
}

void PascalLexer::applyBase()
{
    // The default style paints the area beyond a line's end.
    setDefaultFont(m_font);
    setDefaultColor(m_fontColor);
    setDefaultPaper(m_background);
    for (int i = 0; i < pascalTokenCount; ++i) {
        const auto kind = PascalToken(i);
        QFont font = m_font;
        font.setBold(attributeOf(kind).bold);
        font.setItalic(attributeOf(kind).italic);
        setFont(font, styleOf(kind));
        setPaper(m_background, styleOf(kind));
        applyForeground(kind);
    }
}

void PascalLexer::styleText(int start, int end)
{
    if (!editor())
        return;
    styleLines(start, end);
    m_idleStyling.start(idleStartMs);
}

void PascalLexer::styleWhileIdle()
{
    const QsciScintilla *sci = editor();
    if (!sci)
        return;
    const long length = sendTo(sci, QsciScintillaBase::SCI_GETLENGTH);
    const long styled = sendTo(sci, QsciScintillaBase::SCI_GETENDSTYLED);
    if (styled >= length)
        return;
    styleLines(styled, length, m_clock.elapsed() + idleStepMs);
    // Scintilla refuses styling while it styles; then the next request starts the idle anew.
    const long reached = sendTo(sci, QsciScintillaBase::SCI_GETENDSTYLED);
    if (reached > styled && reached < length)
        m_idleStyling.start(0);
}

// Styles whole lines, then on while a line's end state differs from the one stored for it:
// the lines after it were styled from that old state (an edit that opens or closes a
// comment), and restyling them here makes Scintilla repaint them too. The styles go to
// Scintilla in a few blocks, each one change for it to repaint, not one per token.
long PascalLexer::styleLines(long start, long end, qint64 deadline)
{
    const QsciScintilla *sci = editor();
    const auto send = [sci](unsigned int message, long wParam = 0, long lParam = 0) {
        return sendTo(sci, message, wParam, lParam);
    };
    const long length = send(QsciScintillaBase::SCI_GETLENGTH);
    const long lineCount = send(QsciScintillaBase::SCI_GETLINECOUNT);
    const long lastLine = send(QsciScintillaBase::SCI_LINEFROMPOSITION, end);
    long line = send(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    PascalLineState state;
    if (line > 0)
        state = PascalLineState::fromInt(int(send(QsciScintillaBase::SCI_GETLINESTATE, line - 1)));

    const DocumentBytes text(sci, length);
    long position = send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    long styledTo = position;
    std::string styles;
    const auto flush = [&] {
        send(QsciScintillaBase::SCI_STARTSTYLING, styledTo);
        sci->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()),
                           styles.data());
        styledTo += long(styles.size());
        styles.clear();
    };
    QByteArray scratch;
    for (; line < lineCount; ++line) {
        const long lineEnd = text.lineEnd(position);
        const long next = lineEnd + text.breakLength(lineEnd);
        for (const PascalTokenSpan &span : tokenizePascalLine(text.view(position, lineEnd, scratch), state))
            styles.append(std::size_t(span.length), char(styleOf(span.kind)));
        if (next > lineEnd)
            styles.append(std::size_t(next - lineEnd), char(styleOf(pascalLineBreakToken(state))));
        position = next;

        // Scintilla hands back the state it held.
        const int stored = int(send(QsciScintillaBase::SCI_SETLINESTATE, line, state.toInt()));
        if (line >= lastLine && stored == state.toInt())
            break;
        if (qsizetype(styles.size()) >= styleBlock)
            flush();
        if (deadline >= 0 && line % 256 == 0 && m_clock.elapsed() >= deadline)
            break;
    }
    flush();
    return styledTo;
}
