// SPDX-License-Identifier: GPL-3.0-or-later
// Prompts for tests: records error boxes; questions and dialogs are answered from a script, in
// order, and one that the script does not expect fails the test, as does an answer left unused.
#pragma once

#include "base/Prompts.h"

#include <QFont>
#include <QStringList>
#include <QTest>

#include <deque>
#include <functional>
#include <optional>
#include <utility>

class ScriptedPrompts : public Prompts {
public:
    ScriptedPrompts() = default;
    ScriptedPrompts(const ScriptedPrompts &) = delete;
    ScriptedPrompts &operator=(const ScriptedPrompts &) = delete;
    // An answer that no question took fails the running test: the question it was for never came.
    // A test that failed already is not failed again for it.
    ~ScriptedPrompts() override
    {
        if (!QTest::currentTestFunction() || QTest::currentTestFailed())
            return;
        QStringList unused = unusedAnswers();
        for (std::size_t i = 0; i < m_fontAnswers.size(); ++i)
            unused << QStringLiteral("font dialog");
        if (!unused.isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("answers that no question took: %1").arg(unused.join(QStringLiteral(", ")))),
                         __FILE__, __LINE__);
    }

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

    // The next answers, in the order the questions are to come. An empty path or list cancels
    // the dialog.
    void answerQuestion(Answer answer) { m_script.push_back({Kind::Question, answer, {}}); }
    void answerOpenDialog(const QStringList &paths) { m_script.push_back({Kind::Open, {}, paths}); }
    void answerSaveDialog(const QString &path) { m_script.push_back({Kind::Save, {}, {path}}); }
    // A line number typed into the go-to-line dialog; none cancels it.
    void answerLineNumber(std::optional<int> line) { m_script.push_back({Kind::LineNumber, {}, {}, line}); }
    // An expression typed into the watch dialog; none cancels it.
    void answerWatchExpression(std::optional<QString> expression)
    {
        m_script.push_back({Kind::Watch, {}, expression ? QStringList{*expression} : QStringList{}});
    }

    // Called with each Yes/No/Cancel question's text as it is asked, before it is answered: a test
    // looks then at what the window shows with it.
    void whenAsked(std::function<void(const QString &)> look) { m_whenAsked = std::move(look); }

    // What was asked since the last call: each question's text, "open dialog", "save dialog".
    QStringList takeAsked() { return std::exchange(m_asked, {}); }
    // The answers given to the script that no question has used yet, by kind.
    QStringList unusedAnswers() const
    {
        QStringList unused;
        for (const Step &step : m_script)
            unused << kindName(step.kind);
        return unused;
    }

    QStringList openFiles() override { return take(Kind::Open, QStringLiteral("open dialog")).paths; }
    QString saveFile() override { return take(Kind::Save, QStringLiteral("save dialog")).paths.value(0); }
    // A question without "Nie dla wszystkich" scripted NoForAll fails the test.
    Answer askYesNoCancel(const QString &text) override
    {
        const Answer answer = askSaving(text, false);
        if (answer == Answer::NoForAll) {
            QTest::qFail("\"Nie dla wszystkich\" answered to a question that does not offer it", __FILE__, __LINE__);
            return Answer::Cancel;
        }
        return answer;
    }
    Answer askYesNoForAllCancel(const QString &text) override { return askSaving(text, true); }
    // For each Yes/No/Cancel question since the last call, whether it offered "Nie dla wszystkich".
    QList<bool> takeNoForAllOffers() { return std::exchange(m_noForAllOffers, {}); }
    // Answered by answerQuestion: Yes is yes, anything else no.
    bool askYesNo(const QString &text) override { return take(Kind::Question, text).answer == Answer::Yes; }
    // Asked as "line number 1..N".
    std::optional<int> askLineNumber(int, int lineCount) override
    {
        return take(Kind::LineNumber, QStringLiteral("line number 1..%1").arg(lineCount)).line;
    }
    // Asked as "watch expression".
    std::optional<QString> askWatchExpression(const QString &) override
    {
        const QStringList typed = take(Kind::Watch, QStringLiteral("watch expression")).paths;
        return typed.isEmpty() ? std::nullopt : std::optional<QString>(typed.first());
    }

private:
    enum class Kind { Question, Open, Save, LineNumber, Watch };
    struct Step {
        Kind kind;
        Answer answer = Answer::Cancel;
        QStringList paths;
        std::optional<int> line = std::nullopt;
    };
    static QString kindName(Kind kind)
    {
        switch (kind) {
        case Kind::Question:
            return QStringLiteral("question");
        case Kind::Open:
            return QStringLiteral("open dialog");
        case Kind::Save:
            return QStringLiteral("save dialog");
        case Kind::LineNumber:
            return QStringLiteral("line number dialog");
        case Kind::Watch:
            return QStringLiteral("watch dialog");
        }
        return {};
    }

    Answer askSaving(const QString &text, bool noForAll)
    {
        m_noForAllOffers << noForAll;
        if (m_whenAsked)
            m_whenAsked(text);
        return take(Kind::Question, text).answer;
    }

    // An unexpected question is answered Cancel (or cancelled) and fails the running test.
    Step take(Kind kind, const QString &asked)
    {
        m_asked << asked;
        if (m_script.empty() || m_script.front().kind != kind) {
            const QString expected = m_script.empty() ? QStringLiteral("nothing") : kindName(m_script.front().kind);
            QTest::qFail(qPrintable(QStringLiteral("unexpected %1 \"%2\", the script expects %3")
                                        .arg(kindName(kind), asked, expected)),
                         __FILE__, __LINE__);
            return {kind, Answer::Cancel, {}};
        }
        Step step = m_script.front();
        m_script.pop_front();
        return step;
    }

    QStringList m_errors;
    QStringList m_asked;
    std::function<void(const QString &)> m_whenAsked;
    QList<bool> m_noForAllOffers;
    std::deque<Step> m_script;
    std::deque<std::optional<FontChoice>> m_fontAnswers;
    QList<FontChoice> m_fontsAsked;
};
