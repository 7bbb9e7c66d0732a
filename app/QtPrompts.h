// Prompts answered by the user through Qt's standard dialogs.
#pragma once

#include "app/Prompts.h"

#include <QPointer>

class QFileDialog;
class QWidget;

class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget *parent = nullptr) : m_parent(parent) {}
    ~QtPrompts() override;
    void setParent(QWidget *parent) { m_parent = parent; }

    void showError(const QString &text) override;
    QStringList openFiles() override;
    QString saveFile() override;
    Answer askYesNoCancel(const QString &text) override;
    bool chooseFont(QFont &font, TColor &color) override;
    std::optional<int> askLineNumber(int currentLine, int lineCount) override;

private:
    QFileDialog &openDialog();
    QFileDialog &saveDialog();

    QWidget *m_parent;
    QPointer<QFileDialog> m_open, m_save;
};
