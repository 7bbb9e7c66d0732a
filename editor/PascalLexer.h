// SPDX-License-Identifier: GPL-3.0-or-later
// The Pascal highlighter `high`: the tokenizer's classes as QScintilla styles.
#pragma once

#include "base/Colors.h"
#include "editor/PascalTokenizer.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QTimer>
#include <Qsci/qscilexercustom.h>

#include <array>

// One style per token class, numbered by styleOf. Each line's end state is kept as the
// line's Scintilla line state, so styling resumes at any line start. What Scintilla has not
// asked for yet is styled in short steps while the event loop is idle, so that a jump far
// ahead finds its lines styled.
class PascalLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit PascalLexer(QObject *parent = nullptr);

    const char *language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;

    // clNone means the font colour given to setBase.
    void setAttributeForeground(PascalToken kind, TColor color);
    TColor attributeForeground(PascalToken kind) const;

    // The editor's font, font colour and background for every style; each style keeps its
    // own bold and italic.
    void setBase(const QFont &font, const QColor &fontColor, const QColor &background);

    static int styleOf(PascalToken kind);

private:
    // Styles from the line holding `start` through the line holding `end` and on while the
    // stored line states change; stops early at a line end once `deadline` (ms of
    // m_clock) has passed. Returns where the styling ended.
    long styleLines(long start, long end, qint64 deadline = -1);
    void styleWhileIdle();
    void applyForeground(PascalToken kind);
    void applyBase();

    std::array<TColor, pascalTokenCount> m_foregrounds;
    QFont m_font;
    QColor m_fontColor;
    QColor m_background;
    QTimer m_idleStyling;
    QElapsedTimer m_clock;
};
