// SPDX-License-Identifier: GPL-3.0-or-later
// Prompts answered by the user through Qt's standard dialogs.
#pragma once

#include "base/Prompts.h"

#include <QPointer>

class QDialog;
class QFileDialog;
class QWidget;

class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget *parent = nullptr) : m_parent(parent) {}
    ~QtPrompts() override;
    void setParent(QWidget *parent) { m_parent = parent; }
    // The widget that takes the keyboard whenever a dialog has closed (the editor).
    void setFocusAfterDialogs(QWidget *widget) { m_focusAfterDialogs = widget; }

    void showError(const QString &text) override;
    QStringList openFiles() override;
    QString saveFile() override;
    Answer askYesNoCancel(const QString &text) override;
    Answer askYesNoForAllCancel(const QString &text) override;
    bool askYesNo(const QString &text) override;
    bool chooseFont(QFont &font, TColor &color) override;
    std::optional<int> askLineNumber(int currentLine, int lineCount) override;
    std::optional<QString> askWatchExpression(const QString &initial) override;

private:
    QFileDialog &openDialog();
    QFileDialog &saveDialog();
    Answer askSaving(const QString &text, bool noForAll);
    // exec(), then the keyboard back where the user types.
    int run(QDialog &dialog);

    QWidget *m_parent;
    QPointer<QWidget> m_focusAfterDialogs;
    QPointer<QFileDialog> m_open, m_save;
};
