// SPDX-License-Identifier: GPL-3.0-or-later
// The editor widget's lines as Pascal's pair and indentation rules read them: each line's bytes
// and the highlighter's state at its start.
#pragma once

#include "editor/PascalPairs.h"

class QsciScintilla;

class WidgetLines : public PascalLines {
public:
    explicit WidgetLines(QsciScintilla *sci) : m_sci(sci) {}

    int lineCount() const override;
    // Valid until the widget's next range pointer is asked for: that may move its gap.
    QByteArrayView line(int index) const override;
    // The highlighter's state at the line's end before it; right for the lines it has styled.
    PascalLineState stateAt(int index) const override;

    // Has the highlighter style the lines up to and including this one, where it has not yet.
    void styleThrough(int index) const;
    int indentation(int index) const;

private:
    QsciScintilla *m_sci;
};
