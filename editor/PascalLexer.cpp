// SPDX-License-Identifier: GPL-3.0-or-later
// The Pascal highlighter over QsciLexerCustom: attribute table, base font and lazy styling.
#include "editor/PascalLexer.h"

#include "editor/QtColors.h"

#include <Qsci/qsciscintilla.h>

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

// Styles whole lines from the line holding `start` through the line holding `end`, then on
// while a line's end state differs from the one stored for it: the lines after it were
// styled from that old state (an edit that opens or closes a comment), and restyling them
// here makes Scintilla repaint them too.
void PascalLexer::styleText(int start, int end)
{
    const QsciScintilla *sci = editor();
    if (!sci)
        return;
    const auto send = [sci](unsigned int message, long wParam = 0, long lParam = 0) {
        return sci->SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
    };
    const long length = send(QsciScintillaBase::SCI_GETLENGTH);
    const long lineCount = send(QsciScintillaBase::SCI_GETLINECOUNT);
    const long lastLine = send(QsciScintillaBase::SCI_LINEFROMPOSITION, end);
    long line = send(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    PascalLineState state;
    if (line > 0)
        state = PascalLineState::fromInt(int(send(QsciScintillaBase::SCI_GETLINESTATE, line - 1)));

    startStyling(int(send(QsciScintillaBase::SCI_POSITIONFROMLINE, line)));
    for (; line < lineCount; ++line) {
        const long lineStart = send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const long lineEnd = send(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
        const long nextStart = line + 1 < lineCount ? send(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1) : length;
        // Only this line is made contiguous: the whole text's pointer would move the editor's
        // gap, a copy of the whole document after every typed character.
        const QByteArrayView bytes(
            reinterpret_cast<const char *>(send(QsciScintillaBase::SCI_GETRANGEPOINTER, lineStart, lineEnd - lineStart)),
            lineEnd - lineStart);
        for (const PascalTokenSpan &span : tokenizePascalLine(bytes, state))
            setStyling(span.length, styleOf(span.kind));
        if (nextStart > lineEnd)
            setStyling(int(nextStart - lineEnd), styleOf(pascalLineBreakToken(state)));

        const int stored = int(send(QsciScintillaBase::SCI_GETLINESTATE, line));
        send(QsciScintillaBase::SCI_SETLINESTATE, line, state.toInt());
        if (line >= lastLine && stored == state.toInt())
            break;
    }
}
