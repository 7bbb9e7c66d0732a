// SPDX-License-Identifier: GPL-3.0-or-later
// The compile command (F9), the run command (Ctrl+F9) and the compile for the debugger, over the
// editor's text, without waiting for the compiler.
#pragma once

#include "base/HandlerQueue.h"
#include "compiler/CompilerArguments.h"
#include "compiler/CompilerOutput.h"
#include "compiler/ConsoleCommandRunner.h"
#include "editor/EditorTextPaths.h"
#include "terminal/ShownNames.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class OutputPane;
class ProgramLauncher;
class WorkDirectory;

// One command over the window's parts, made for the one handler that starts it and kept until it
// has ended. Each writes the editor's text to <work>/source.pas (writeSource writes a copy: the
// editor, its undo, caret, selection and scroll stay as they are, and what is typed meanwhile is
// for the next compile), starts the compiler kit on it and returns; the window goes on meanwhile.
// Once the compiler has ended, the pane shows what it wrote, its files named as the student knows
// them (compileShownNames); on a failure checkForErrors places
// the caret on the first error; on a success the compile command writes the executable next to
// the document, the run command starts it, and the debugger's compile hands it over. The end's
// steps run under the guard given, and ended() follows them, also after an error ended them at a step; the
// queue of handlers (HandlerQueue) is busy from the start to then. An error at a step before the
// compiler starts (a source file that cannot be written) throws from the call that started it,
// and the command has ended. The kit's driver runs only while the kit's native compiler is there
// beside it: it would otherwise run any it finds on PATH.
class CompileCommand : public QObject {
    Q_OBJECT
public:
    // How the end's steps are run: inside the window's one error guard, which says whether they
    // ran to their end.
    using Guard = std::function<bool(const std::function<void()> &step)>;

    // currentFileName is the active document's path at the start, empty when it is untitled;
    // programFolder ends with its separator. writeSource hands the compiler's input, code page
    // 852, to the write it is given.
    CompileCommand(OutputPane &memo, WorkDirectory &work, const QString &programFolder,
                   const QString &currentFileName, std::function<void(const WriteBytes &write)> writeSource,
                   std::function<void()> checkForErrors, Guard guard, QObject *parent = nullptr);

    // What the compiler is told beside the source, made once the source is written (the folders it
    // names lie in the work directory, which that write has proved there), for a compile that is
    // for the debugger or not; by default nothing but what debugging adds.
    void setCompileOptions(std::function<CompileOptions(bool debugging)> prepare) { m_prepareOptions = std::move(prepare); }
    // The open programs that use a unit of that name (programTabsUsing), for the run commands
    // on a unit; by default none.
    void setUnitUsers(std::function<QStringList(const QByteArray &unitName)> users) { m_unitUsers = std::move(users); }

    // A unit (its first token `unit`) is compiled from <work>/unitSourcePath, so that the
    // compiler takes it, into the unit folder of its document folder where its programs find
    // it; the run commands on a unit start nothing and say which open programs use it.

    // compile.
    void compile();
    // The compile for a debugging session: as compile() with debugging information
    // (CompileOptions::debugging), and the compiled program stays in the work directory under a
    // run link of its own, handed to done; done is not called when the compile failed, was
    // stopped, or the link cannot be made (said in the output pane).
    void compileForDebugging(std::function<void(const QString &program)> done);
    // run: the program runs from a run link of its own in the work directory, with the
    // document's folder (the program folder when untitled) as its working directory. started
    // gets the file in the work directory where the report of its end is to come (RunReport),
    // once it has started.
    void run(ProgramLauncher &launcher, std::function<void(const QString &reportFile)> started);

    // Whether the compiler still runs.
    bool isRunning() const { return m_compiler.isRunning(); }
    // Przerwij: ends the compiler and everything it started; the pane says that the compile was
    // stopped, and nothing follows but ended().
    void stop();

    // The pane's line a second into a compile, and the one after a stop.
    static QString runningNote();
    static QString stoppedNote();

signals:
    void ended();

private:
    // What start() does with a unit: compiles it, or says that it runs through its programs.
    enum class OnUnit { Compile, Refuse };
    // Writes the compiler's input (source.pas, or a unit's own) and starts the compiler on it when
    // the kit is there; afterSuccess follows a compile that succeeded.
    void start(bool debugging, OnUnit onUnit, std::function<void()> afterSuccess);
    void compilerEnded(const ConsoleCommandResult &result);
    // The compiler's input goes unless a step failed (the command ended at that step), the queue
    // is no longer busy, and ended() follows.
    void finish(bool removeSource = true);
    QString writeExecutable();
    QString startProgram(ProgramLauncher &launcher, QString &reportFile);
    QString sourcePath() const;
    QString inputPath() const;
    QString compiledPath() const;

    OutputPane &m_memo;
    WorkDirectory &m_work;
    const QString &m_programFolder;
    const QString m_currentFileName;
    std::function<void(const WriteBytes &write)> m_writeSource;
    std::function<void()> m_checkForErrors;
    Guard m_guard;
    std::function<CompileOptions(bool debugging)> m_prepareOptions;
    std::function<QStringList(const QByteArray &unitName)> m_unitUsers;
    std::optional<QByteArray> m_unitName;
    ShownNames m_names;
    std::function<void()> m_afterSuccess;
    QStringList m_hiddenByKit;
    // How the compiler's output is worded: set as the compile starts.
    CompilerOutputWording m_wording;
    ConsoleCommand m_compiler;
    QTimer m_runningNote;
    std::optional<HandlerQueue::Busy> m_busy;
};
