// The read-only output pane `memo` under the editor: the compiler's messages.
#pragma once

#include <QPlainTextEdit>

class OutputPane : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit OutputPane(QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString &text) { setPlainText(text); }
    QString firstLine() const;
    void setFontSize(int points);
};
