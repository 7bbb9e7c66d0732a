#include "editor/PascalLexer.h"

#include <Qsci/qsciscintilla.h>

PascalLexer::PascalLexer(QObject *parent) : QsciLexerCustom(parent)
{
    m_foreground.fill(clNone);
}

QString PascalLexer::description(int style) const
{
    return style >= 0 && style < 12 ? QStringLiteral("style %1").arg(style) : QString();
}

void PascalLexer::styleText(int start, int end)
{
    startStyling(start);
    setStyling(end - start, styleOf(PascalToken::Identifier));
}

void PascalLexer::setAttributeForeground(PascalToken kind, TColor color)
{
    m_foreground[size_t(kind)] = color;
    applyStyle(kind);
}

TColor PascalLexer::attributeForeground(PascalToken kind) const
{
    return m_foreground[size_t(kind)];
}

void PascalLexer::setBase(const QFont &font, const QColor &fontColor, const QColor &background)
{
    m_font = font;
    m_fontColor = fontColor;
    m_background = background;
    setDefaultFont(font);
    setDefaultColor(fontColor);
    setDefaultPaper(background);
    for (int k = 0; k < 12; ++k)
        applyStyle(PascalToken(k));
}

void PascalLexer::applyStyle(PascalToken kind)
{
    const TColor fg = m_foreground[size_t(kind)];
    setFont(m_font, styleOf(kind));
    setColor(fg == clNone ? m_fontColor : QColor::fromRgb(colorToRgb(fg)), styleOf(kind));
    setPaper(m_background, styleOf(kind));
}
