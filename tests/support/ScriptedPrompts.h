// Prompts for tests: records error boxes; questions are answered from a script.
#pragma once

#include "app/Prompts.h"

#include <QStringList>

class ScriptedPrompts : public Prompts {
public:
    void showError(const QString &text) override { m_errors.append(text); }

    // The error texts shown since the last call.
    QStringList takeErrors() { return std::exchange(m_errors, {}); }
    const QStringList &errors() const { return m_errors; }

private:
    QStringList m_errors;
};
