// SPDX-License-Identifier: GPL-3.0-or-later
// The small find and replace bar over the editor's top right corner. It stays open while the
// user goes on editing, and says under its fields what the last search or replacement did.
#pragma once

#include "editor/EditorFind.h"

#include <QFrame>
#include <QList>
#include <QPointer>

class Editor;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class FindBar : public QFrame {
    Q_OBJECT
public:
    // Placed on the editor's parent, over the editor, following its size.
    explicit FindBar(Editor &edit);

    // Shows the bar with the keyboard in the search field, the search or both rows. A selection
    // within one line becomes the term; a replace bar opened on a selection over several lines
    // replaces inside it.
    void openFind();
    void openReplace();
    // The next match of the term; with no term yet, the bar opens for one. A search that says
    // something shows the bar, leaving the keyboard where it is.
    void findNext();
    void replace();
    void replaceAll();
    // Hides the bar and gives the keyboard back to the editor.
    void close();

    QString message() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void open(bool withReplace);
    void say(const QString &text);
    void sayFindOutcome(FindOutcome outcome);
    void followEditor();
    SearchOptions options() const;

    Editor &m_edit;
    // The editor's widget, watched for its place; it can outlive the Editor object at shutdown.
    QPointer<QWidget> m_editorWidget;
    QLineEdit *m_term;
    QLineEdit *m_replacement;
    // What only the replace bar shows.
    QList<QWidget *> m_replaceRow;
    QCheckBox *m_matchCase;
    QCheckBox *m_wholeWords;
    QCheckBox *m_inSelection;
    QLabel *m_message;
};
