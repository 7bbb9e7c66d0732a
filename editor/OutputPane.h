// SPDX-License-Identifier: GPL-3.0-or-later
// The read-only output pane `memo` under the editor: the compiler's messages and the notes of
// opening and saving.
#pragma once

#include <QPlainTextEdit>

class OutputPane : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit OutputPane(QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString &text) { setPlainText(text); }
    // A line after the text, scrolled into view: the pane is only a few lines tall.
    void appendLine(const QString &line);
    QString firstLine() const;
    void setFontSize(int points);

signals:
    // A double click with the left button on a line of text (not on the empty space below the
    // last one), with that line's text.
    void lineDoubleClicked(const QString &line);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
