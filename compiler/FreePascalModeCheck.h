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
    FreePascalModeCheck(OutputPane &memo, WorkDirectory &work, QObject *parent = nullptr);
    ~FreePascalModeCheck() override;

    // Called once the pane shows the messages of a failed compile: writes text (code page 852) as
    // the compiler's input at inputPath (relative to the work directory, as the failed compile
    // had it) and compiles it in the Free Pascal mode, with the failed compile's kit units and
    // search folders, once the pane has been painted. When that compile succeeds and the pane
    // still shows the same text, the hint goes under its first line. A check that runs is
    // dropped first. Throws Error when the input cannot be written.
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
    QString m_program;
    QStringList m_arguments;
    QString m_shownText;
    bool m_waitingForPaint = false;
    // For a pane that is not painted (a minimized window): the check starts anyway.
    QTimer m_paintMissed;
    std::unique_ptr<ConsoleCommand> m_compiler;
};
