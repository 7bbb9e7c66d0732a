// SPDX-License-Identifier: GPL-3.0-or-later
// Shows both ends of the pair the editor's caret stands at (brackets, begin and end and the other
// blocks of PascalPairs), or the end alone, in red, when its pair is left open; and moves the
// caret to the other end.
#pragma once

#include <QObject>

#include <optional>

class Editor;
struct PairMatch;

class PairHighlighter : public QObject {
    Q_OBJECT
public:
    explicit PairHighlighter(Editor &edit);

    // The caret to the first character of the other end of the pair it stands at; nothing when it
    // stands at no pair end or at one whose pair is open.
    void jumpToOtherEnd();

    // The widget's indicators that mark a pair's ends and an end left open.
    static int matchedIndicator();
    static int openIndicator();

private:
    std::optional<PairMatch> matchAtCaret() const;
    void show();

    Editor &m_edit;
};
