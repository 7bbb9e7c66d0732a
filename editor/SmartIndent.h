// SPDX-License-Identifier: GPL-3.0-or-later
// Indentation as Pascal is typed (IndentRule): after Enter, the depth the text above gives the new
// line; a line's first word that steps back (`end`, `until`, `else`, `begin` and the declaration
// parts), back where it belongs as it is typed; BackSpace in the indentation, one step back. Off
// (as it starts), Enter keeps the line's indentation and nothing more.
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
    void keyPressed(int key);

    Editor &m_edit;
    bool m_enabled = false;
    // The line that the last character typed took a step back, and its indentation before: a word
    // that goes on past `end`, `else` or the others (endless) is no such word, and takes it back.
    struct StepBack {
        int line;
        int indent;
    };
    std::optional<StepBack> m_steppedBack;
};
