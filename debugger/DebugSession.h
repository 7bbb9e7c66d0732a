// SPDX-License-Identifier: GPL-3.0-or-later
// A debugging session of the active document, driven by the keys of "Kompilacja": the program
// compiled with debugging information, run by GDB on the run terminal's pseudo-terminal, stepped,
// stopped at breakpoints and at the caret; where it stands is marked in the editor and its
// variables are shown beside it. Every answer of the debugger is handled as it comes, so the
// window never waits for the program.
#pragma once

#include "compiler/TerminalLauncher.h"
#include "debugger/DebugTerminal.h"
#include "debugger/GdbPascalText.h"
#include "debugger/MiRecord.h"
#include "debugger/PascalDeclarations.h"
#include "terminal/RunReportWatcher.h"
#include "terminal/ShownNames.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class Editor;
class FrameVariables;
class GdbSession;
class OutputPane;
class Prompts;
class QMainWindow;
class TabSet;
class TabStrip;
class VariablesPane;
class WorkDirectory;
struct DocumentState;

class DebugSession : public QObject {
    Q_OBJECT
public:
    // The window's parts the session works on; they must outlive it.
    struct Parts {
        QMainWindow &window;
        Editor &edit;
        OutputPane &memo;
        TabStrip &tabs;
        TabSet &tabSet;
        DocumentState &documents;
        WorkDirectory &work;
        Prompts &prompts;
        QString programFolder;
        // The compile for the debugger over the active document, as F9 runs it; done gets the
        // compiled program once the compile has succeeded, and is not called otherwise.
        std::function<void(std::function<void(const QString &program)> done)> compileForDebugging;
    };
    explicit DebugSession(Parts parts);
    // Ends a session that still runs: no process is left.
    ~DebugSession() override;

    enum class State {
        Idle,     // no session
        Starting, // compiled; the terminal and the debugger are starting
        Running,  // the program runs (it may wait for input)
        Stopped,  // the program stands at a line
    };
    State state() const { return m_state; }
    bool isActive() const { return m_state != State::Idle; }

    // The commands, by their keys. With no session, F7, F8, F4 and F5 start one: F7 and F8 stop
    // on the main program's first line, F4 on the caret's line, F5 at the first breakpoint.
    void stepInto();         // F7
    void stepOver();         // F8
    void runToCursor();      // F4
    void continueRunning();  // F5
    void reset();            // Ctrl+F2: ends the program and the session
    void toggleBreakpoint(); // Ctrl+F8, at the caret's line
    void addWatch();         // Ctrl+F7

    // The window's events.
    void marginClicked(int line);
    void textChanged();
    void tabActivated();

    VariablesPane &pane() const { return *m_pane; }
    QStringList watches() const { return m_watches; }
    // The processes of the session, or 0.
    qint64 programPid() const;
    qint64 debuggerPid() const;

signals:
    // The program stopped and its line is marked (1-based, in the tab now active).
    void stoppedAt(int line);
    // The variables of a stop are shown.
    void variablesShown();
    // The session ended.
    void ended();
    // The program's end means a runtime error, as a run's report says it (RunReportWatcher), for
    // the window to show as Ctrl+F9's: it may come a moment after ended.
    void runEnded(const RunReport &report, const RunOrigin &origin);

private:
    enum class Start { FirstLine, Caret, Breakpoint };
    void begin(Start start);
    // What the compile was made of, taken as it started: the window goes on meanwhile.
    struct Compiled {
        int position;
        QString document;
        QByteArray text;
    };
    void compiled(const QString &program, const Compiled &source);
    void startDebugger(const QString &tty);
    void fail(const QString &line);
    // Closes the terminal with the message (terminal/DebugTerminalMode.h) and says the note.
    void end(const QByteArray &message, const QString &note);
    void refuseWhileRunning();
    void step(const QByteArray &command);
    void stopped(const MiValue &results);
    void showStop(const MiValue &frame);
    void markStop(int position, int line);
    void readVariables(bool newStop);
    void readFrames();
    void insertBreakpoint(const QByteArray &location, const QString &key);
    void toggleAt(int line);
    // Where a breakpoint of the active tab's line lies for the debugger; empty when its tab is
    // no file of the program.
    QByteArray locationOf(int position, int line) const;
    int debuggedTab() const;
    QString programName() const;
    template <typename Work> void guarded(Work &&work);

    Parts m_parts;
    VariablesPane *m_pane;
    TerminalLauncher m_launcher;
    DebugTerminal m_terminal;
    QString m_terminalInfo;
    RunReportWatcher m_reports;
    RunOrigin m_origin;
    QTimer m_keysToTerminal;
    std::unique_ptr<GdbSession> m_gdb;
    std::unique_ptr<FrameVariables> m_variables;
    State m_state = State::Idle;
    Start m_start = Start::FirstLine;
    int m_startLine = 0;
    QString m_program;
    // The debugged document, empty when untitled, and its folder.
    QString m_document;
    QString m_documentFolder;
    SourceSpellings m_spellings;
    ShownNames m_names;
    PascalDeclarations m_declarations;
    QString m_programName;
    QStringList m_watches;
    // The debugger's breakpoint numbers by "<location>".
    QMap<QString, QByteArray> m_breakpoints;
    QByteArray m_thread = "1";
    int m_frame = 0;
    bool m_asked = false;
    bool m_edited = false;
    int m_terminals = 0;
};
