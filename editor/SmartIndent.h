// SPDX-License-Identifier: GPL-3.0-or-later
// Indentation as Pascal is typed (IndentRule): after Enter, a line one step deeper when the line
// before it ends with a word whose part is written indented; `end` or `until` typed as a line's
// first word, back under the line that opened its block. Off (as it starts), Enter keeps the line's indentation and nothing more.
#pragma once

#include <QObject>

#include <optional>

class Editor;

class SmartIndent : public QObject {
    Q_OBJECT
public:
    explicit SmartIndent(Editor &edit);

    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

private:
    void characterTyped(int character);

    Editor &m_edit;
    bool m_enabled = false;
    // The line that the last character typed took a step back, and its indentation before: a word
    // that goes on past `end` or `until` (endless) is no closing word, and takes it back.
    struct StepBack {
        int line;
        int indent;
    };
    std::optional<StepBack> m_steppedBack;
};
