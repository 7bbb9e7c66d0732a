// Prompts for tests: records error boxes; questions are answered from a script.
#pragma once

#include "app/Prompts.h"

#include <QFont>
#include <QStringList>
#include <QTest>

#include <deque>
#include <optional>

class ScriptedPrompts : public Prompts {
public:
    void showError(const QString &text) override { m_errors.append(text); }

    struct FontChoice {
        QFont font;
        TColor color;
    };
    // The next font dialog is confirmed with `choice`, or cancelled with std::nullopt.
    void answerFont(std::optional<FontChoice> choice) { m_fontAnswers.push_back(std::move(choice)); }
    bool chooseFont(QFont &font, TColor &color) override
    {
        m_fontsAsked.push_back({font, color});
        if (m_fontAnswers.empty()) {
            QTest::qFail("a font dialog was opened with no answer scripted", __FILE__, __LINE__);
            return false;
        }
        const std::optional<FontChoice> answer = m_fontAnswers.front();
        m_fontAnswers.pop_front();
        if (!answer)
            return false;
        font = answer->font;
        color = answer->color;
        return true;
    }
    // What each font dialog was opened on, in order.
    const QList<FontChoice> &fontsAsked() const { return m_fontsAsked; }
    bool fontAnswersLeft() const { return !m_fontAnswers.empty(); }

    // The error texts shown since the last call.
    QStringList takeErrors() { return std::exchange(m_errors, {}); }
    const QStringList &errors() const { return m_errors; }

private:
    QStringList m_errors;
    std::deque<std::optional<FontChoice>> m_fontAnswers;
    QList<FontChoice> m_fontsAsked;
};
