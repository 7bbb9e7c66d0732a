// SPDX-License-Identifier: GPL-3.0-or-later
// The second compile after a failure in the Turbo Pascal mode: the same text in the Free Pascal
// mode, in the background, so that the pane can tell a student whose modern code the old mode
// rejects which option compiles it.
#pragma once

#include "compiler/CompilerArguments.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class ConsoleCommand;
class OutputPane;
class WorkDirectory;
struct ConsoleCommandResult;

// One check at a time, made for the window and kept for its life. A check's files lie in
// <work>/mode-check/ alone (its copy of the input, the units it compiles, which the real
// compiles never see) and go with it: it compiles without linking, so no program is made.
class FreePascalModeCheck : public QObject {
    Q_OBJECT
public:
    // How the check's start runs: inside the window's one error guard, which says whether it ran to its end.
    using Guard = std::function<bool(const std::function<void()> &step)>;

    FreePascalModeCheck(OutputPane &memo, WorkDirectory &work, Guard guard, QObject *parent = nullptr);
    ~FreePascalModeCheck() override;

    // Called once the pane shows the messages of a failed compile. Once the pane has been painted,
    // writes text (code page 852) as the compiler's input at inputPath (relative to the work
    // directory, as the failed compile had it) and compiles it in the Free Pascal mode, with the
    // failed compile's kit units and search folders; a file that cannot be written ends the check
    // at the guard. When that compile succeeds and the pane still shows the same text, the hint
    // goes under its first line. A check that runs is dropped first.
    void check(const QByteArray &text, const QString &inputPath, const CompileOptions &failed);
    // Ends the check that runs or waits, which then says nothing, and removes its files.
    void drop();
    // From check() to the end of its compile or drop().
    bool isRunning() const { return m_waitingForPaint || m_compiler != nullptr; }

    static QString hint();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startCompiler();
    void compilerEnded(const ConsoleCommandResult &result);
    QString folder() const;

    OutputPane &m_memo;
    WorkDirectory &m_work;
    Guard m_guard;
    QByteArray m_text;
    QString m_input;
    CompileOptions m_options;
    QString m_shownText;
    bool m_waitingForPaint = false;
    // For a pane that is not painted (a minimized window): the check starts anyway.
    QTimer m_paintMissed;
    std::unique_ptr<ConsoleCommand> m_compiler;
};
