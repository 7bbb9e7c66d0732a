// SPDX-License-Identifier: GPL-3.0-or-later
// The QsciScintilla that the editor shows, rid of QScintilla's accessibility work while no
// assistive technology listens, and telling of its text changes once each event has made them.
#pragma once

#include <QAccessible>
#include <Qsci/qsciscintilla.h>

// QScintilla 2.13 counts the characters from the start of the text to the change, and to the
// caret, on every insertion, deletion and caret update, for the events it hands to a screen
// reader: about 100 ms a key at the end of a 5 MiB text. While nothing listens (the state that
// QAccessible's activation observers are told of), this widget asks the widget core for no
// notification of its insertions and deletions, which is where the counts are made, and gives
// Qt a plain accessible object without QScintilla's caret hook. Once an assistive technology
// listens it has QScintilla's own accessibility back, counts and all.
//
// The widget's own textChanged and linesChanged signals come only while one listens: use
// changed() and lineCountChanged(), which come either way.
class EditorWidget : public QsciScintilla, private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    explicit EditorWidget(QWidget *parent = nullptr);
    ~EditorWidget() override;

    // Whether an assistive technology listened when last told, and QScintilla's accessibility
    // is at work.
    bool accessibilityListened() const { return m_listened; }

    // Tells now of the changes made since the last telling. An event of the widget's own tells at
    // its end; a command that changes the text from outside any such event calls this when it
    // has ended, or the telling comes from the event loop.
    void tellChanges();
    // The line count now is the one told last: a document swapped in made no change to tell of.
    void lineCountTold() { m_lineCount = SendScintilla(SCI_GETLINECOUNT); }

signals:
    // The text changed: once for all the changes an event or a command made, after them.
    void changed();
    // The number of lines differs from the last telling.
    void lineCountChanged();

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void accessibilityActiveChanged(bool active) override;
    void followAccessibility(bool listened);
    void noteChange(int modificationType);

    bool m_listened = false;
    bool m_changed = false;
    bool m_tellingPosted = false;
    long m_lineCount = 1;
};
