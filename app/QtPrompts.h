// Prompts answered by the user through Qt's standard dialogs.
#pragma once

#include "app/Prompts.h"

class QWidget;

class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    void showError(const QString &text) override;
    bool chooseFont(QFont &font, TColor &color) override;

private:
    QWidget *m_parent;
};
