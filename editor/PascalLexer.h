// The Pascal highlighter `high` (placeholder styling until the tokenizer lands).
#pragma once

#include "editor/Colors.h"
#include "editor/PascalTokenizer.h"

#include <Qsci/qscilexercustom.h>
#include <array>

class PascalLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit PascalLexer(QObject *parent = nullptr);

    const char *language() const override { return "Pascal"; }
    QString description(int style) const override;
    void styleText(int start, int end) override;

    void setAttributeForeground(PascalToken kind, TColor color);
    TColor attributeForeground(PascalToken kind) const;
    void setBase(const QFont &font, const QColor &fontColor, const QColor &background);
    static int styleOf(PascalToken kind) { return int(kind); }

private:
    void applyStyle(PascalToken kind);
    std::array<TColor, 12> m_foreground;
    QFont m_font;
    QColor m_fontColor, m_background;
};
