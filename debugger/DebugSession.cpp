// SPDX-License-Identifier: GPL-3.0-or-later
#include "debugger/DebugSession.h"

#include "base/ErrorGuard.h"
#include "base/Prompts.h"
#include "compiler/CompileNames.h"
#include "compiler/ProgramPaths.h"
#include "debugger/FrameVariables.h"
#include "debugger/GdbSession.h"
#include "debugger/VariablesPane.h"
#include "platform/Platform.h"
#include "documents/DocumentState.h"
#include "documents/TabSet.h"
#include "editor/Editor.h"
#include "editor/LineMarkers.h"
#include "editor/OutputPane.h"
#include "editor/TabStrip.h"
#include "platform/ForeignWindow.h"
#include "terminal/DebugTerminalMode.h"
#include "terminal/RunHoldLine.h"
#include "workdir/WorkDirectory.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QRegularExpression>
#include <Qsci/qsciscintilla.h>

namespace {

// The file GDB knows the active document by: the compiler's input.
const QByteArray sourceFile = "source.pas";
// Longer than a step over a line takes, short enough that a key typed for a ReadLn is not lost.
constexpr int keysToTerminalMs = 150;

} // namespace

// Connects what lasts as long as this object; the signals of GdbSession are connected in
// startDebugger, because each session makes a new one. m_parts has to be initialised before the
// pane and the launcher, which read it. A session goes on from compiled() to startDebugger() when
// the terminal is ready and brings its tty.
DebugSession::DebugSession(Parts parts)
    : m_parts(std::move(parts)), m_pane(new VariablesPane(m_parts.window)), m_launcher(m_parts.programFolder)
{
    connect(&m_terminal, &DebugTerminal::ready, this, [this](const QString &tty) { guarded([&] { startDebugger(tty); }); });
    connect(&m_terminal, &DebugTerminal::failed, this, [this](const QString &lines) { guarded([&] { fail(lines); }); });
    connect(m_pane, &VariablesPane::frameChosen, this, [this](int level) {
        if (m_state != State::Stopped)
            return;
        m_frame = level;
        readVariables(false);
        readFrames();
    });
    connect(m_pane, &VariablesPane::childrenWanted, this, [this](const DebugVariable &parent) {
        if (m_state != State::Stopped || !m_variables)
            return;
        // The answer may come when parent is gone, so its expression is copied into the callback.
        m_variables->readChildren(parent, [this, expression = parent.expression](const QList<DebugVariable> &children) {
            m_pane->setChildren(expression, children);
        });
    });
    // A program that goes on running past a step waits for input, or works: its terminal takes the
    // keys, as Ctrl+F9's does, until the next stop gives them back to the editor.
    m_keysToTerminal.setSingleShot(true);
    m_keysToTerminal.setInterval(keysToTerminalMs);
    connect(&m_keysToTerminal, &QTimer::timeout, this, [this] {
        if (m_state == State::Running)
            Platform::activateForeignWindow(m_terminal.windowId());
    });
    connect(&m_reports, &RunReportWatcher::reportArrived, this, &DebugSession::runEnded);
    connect(m_pane, &VariablesPane::watchRemoved, this, [this](int index) {
        if (index < m_watches.size())
            m_watches.removeAt(index);
    });
    connect(m_pane, &VariablesPane::watchesRemoved, this, [this] { m_watches.clear(); });
    // QScintilla counts lines from 0 and the editor's calls here from 1, hence line + 1. Clicks in
    // other margins are ignored.
    connect(m_parts.edit.widget(), &QsciScintilla::marginClicked, this, [this](int margin, int line, Qt::KeyboardModifiers) {
        if (margin == LineMarkers::margin)
            guarded([&] { marginClicked(line + 1); });
    });
}

// m_variables was built on the GdbSession, so it goes first. Unlike end(), this writes no note and
// does not emit ended().
DebugSession::~DebugSession()
{
    m_terminal.close({});
    m_variables.reset();
    m_gdb.reset();
}

// Qt does not support an exception that leaves a slot, so slots whose work may throw go through
// here.
template <typename Work> void DebugSession::guarded(Work &&work)
{
    runGuarded(m_parts.prompts, std::forward<Work>(work));
}

qint64 DebugSession::programPid() const
{
    return m_gdb ? m_gdb->programPid() : 0;
}

qint64 DebugSession::debuggerPid() const
{
    return m_gdb ? m_gdb->debuggerPid() : 0;
}

// ---- The commands ----------------------------------------------------------------------------

void DebugSession::stepInto()
{
    // An idle session is started and stops at the first line; otherwise step() sends the command,
    // or refuses it unless the program is stopped.
    if (m_state == State::Idle)
        begin(Start::FirstLine);
    else
        step("-exec-step");
}

void DebugSession::stepOver()
{
    if (m_state == State::Idle)
        begin(Start::FirstLine);
    else
        step("-exec-next");
}

void DebugSession::continueRunning()
{
    // Starts without a temporary breakpoint, so the program runs to a breakpoint the user has set
    // or to its end.
    if (m_state == State::Idle)
        begin(Start::Breakpoint);
    else
        step("-exec-continue");
}

// When idle, it starts a session that stops at the caret. When stopped, it sets a temporary
// breakpoint there and continues; the insertion is sent first, so that the breakpoint is in place
// before the program moves.
void DebugSession::runToCursor()
{
    if (m_state == State::Idle) {
        begin(Start::Caret);
        return;
    }
    if (m_state != State::Stopped) {
        refuseWhileRunning();
        return;
    }
    const QByteArray location = locationOf(m_parts.tabs.tabIndex(), m_parts.edit.caretLine());
    if (location.isEmpty()) {
        m_parts.memo.appendLine(QStringLiteral("Ten plik nie jest częścią debugowanego programu."));
        return;
    }
    m_gdb->send("-break-insert -t " + miQuoted(location));
    step("-exec-continue");
}

void DebugSession::reset()
{
    if (m_state != State::Idle)
        end({}, QStringLiteral("Debugowanie przerwane."));
}

// Sends the command only while the program is stopped. The state does not change here but when GDB
// reports running, so a command that GDB rejects leaves the session Stopped and puts GDB's message
// in the output pane.
void DebugSession::step(const QByteArray &command)
{
    if (m_state != State::Stopped) {
        refuseWhileRunning();
        return;
    }
    m_gdb->send(command, [this](const MiRecord &result) {
        if (result.className == "error")
            m_parts.memo.appendLine(m_names.shown(QString::fromUtf8(result.results.string("msg"))));
    });
}

void DebugSession::refuseWhileRunning()
{
    m_parts.memo.appendLine(m_state == State::Starting
                                ? QStringLiteral("Program jeszcze się uruchamia.")
                                : QStringLiteral("Program działa (może czeka na dane w terminalu): krok będzie możliwy, "
                                                 "gdy się zatrzyma. Ctrl+F2 kończy debugowanie."));
}

void DebugSession::toggleBreakpoint()
{
    toggleAt(m_parts.edit.caretLine());
}

void DebugSession::marginClicked(int line)
{
    toggleAt(line);
}

// The marker changes in every case. The debugger is told only when there is one and the text is
// still what was compiled, since after an edit a line number may mean another line of the program.
// startDebugger sends the tabs' breakpoints at the next start.
void DebugSession::toggleAt(int line)
{
    const bool set = LineMarkers::toggleBreakpoint(m_parts.edit, line);
    if (!m_gdb || m_edited)
        return;
    const QByteArray location = locationOf(m_parts.tabs.tabIndex(), line);
    if (location.isEmpty())
        return;
    const QString key = QString::fromUtf8(location);
    if (set) {
        insertBreakpoint(location, key);
    } else if (m_breakpoints.contains(key)) {
        m_gdb->send("-break-delete " + m_breakpoints.take(key));
    }
}

void DebugSession::addWatch()
{
    const std::optional<QString> expression = m_parts.prompts.askWatchExpression(m_parts.edit.widget()->selectedText());
    if (!expression)
        return;
    // Watches are not cleared when a session ends, so the next one reads them again. One added
    // while the program runs gets its value at the next stop.
    m_watches << *expression;
    if (m_state == State::Stopped)
        readVariables(false);
}

// ---- The window's events ---------------------------------------------------------------------

void DebugSession::textChanged()
{
    if (m_state == State::Idle || m_asked || m_parts.tabs.tabIndex() != debuggedTab())
        return;
    // Set before the question, so that a change arriving while it is open does not ask again.
    // compiled() clears it for the next session.
    m_asked = true;
    if (m_parts.prompts.askYesNo(QStringLiteral("Program został zmieniony. Zakończyć debugowanie?"))) {
        end({}, QStringLiteral("Debugowanie zakończone: program został zmieniony."));
        return;
    }
    // The session goes on with the old code: its line no longer is the text's.
    m_edited = true;
    if (const int line = LineMarkers::currentLine(m_parts.edit); line > 0)
        LineMarkers::showCurrentLine(m_parts.edit, line, true);
}

void DebugSession::tabActivated()
{
    if (m_state == State::Idle)
        return;
    const int position = m_parts.tabs.tabIndex();
    // stopLine is kept with each tab, so the mark can be drawn again when its tab comes back; 0
    // means that the stop is not in this tab.
    if (const int line = m_parts.documents.tabs[position].stopLine; line > 0)
        LineMarkers::showCurrentLine(m_parts.edit, line, m_edited && position == debuggedTab());
}

// ---- Starting --------------------------------------------------------------------------------

void DebugSession::begin(Start start)
{
    if (!Platform::debuggerAvailable()) {
        m_parts.memo.setText(QStringLiteral("Nie można debugować: ta wersja Vornika nie ma debuggera."));
        return;
    }
    const QString debugger = GdbSession::findDebugger();
    if (debugger.isEmpty()) {
        m_parts.memo.setText(QStringLiteral("Nie można debugować: nie znaleziono debuggera gdb (pakiet gdb)."));
        return;
    }
    m_start = start;
    // Noted before compiling, because a compile error moves the caret and the user may move it
    // before the debugger is ready.
    m_startLine = m_parts.edit.caretLine();
    // Said as F9 says it: a compile error with the caret on it.
    m_parts.compileForDebugging([this, source = Compiled{m_parts.tabs.tabIndex(), m_parts.documents.currentFileName,
                                                         m_parts.edit.editorText()}](const QString &program) {
        compiled(program, source);
    });
}

void DebugSession::compiled(const QString &program, const Compiled &source)
{
    m_program = program;
    const int position = source.position;
    for (int tab = 0; tab < m_parts.tabs.count(); ++tab) {
        m_parts.documents.tabs[tab].debugged = tab == position;
        m_parts.documents.tabs[tab].stopLine = 0;
    }
    const QString &document = m_document = source.document;
    // The files of the call stack and of the terminal's backtrace, named as the student knows them.
    m_names = compileShownNames(m_parts.work, m_parts.programFolder, document, programSourceName());
    // Each session gets a new number, debug-1, debug-2 and so on, so the file given to an earlier
    // terminal is not overwritten.
    const QString terminalFile = QStringLiteral("debug-%1").arg(++m_terminals);
    m_parts.work.writeFile(ShownNames::filePathBeside(terminalFile), m_names.text());
    // Empty for an unsaved document, which makes locationOf and showStop treat no other file as
    // part of the program.
    m_documentFolder = document.isEmpty() ? QString() : QFileInfo(document).absolutePath();
    const QByteArray &text = source.text;
    m_spellings = SourceSpellings(text);
    m_declarations = PascalDeclarations(text);
    // The main program's frame is named as its header names it.
    static const QRegularExpression header(QStringLiteral("^\\s*program\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    // Latin-1 turns each byte into one character, so bytes outside ASCII cannot spoil the search.
    // "PROGRAM Zadanie;" gives Zadanie; the first line that matches wins.
    const QRegularExpressionMatch match = header.match(QString::fromLatin1(text));
    m_programName = match.hasMatch() ? match.captured(1) : QStringLiteral("program główny");
    m_state = State::Starting;
    m_asked = m_edited = false;
    m_frame = 0;
    // The numbers stored here belong to the previous session's GDB.
    m_breakpoints.clear();
    m_pane->show();
    m_origin = {document, runTextDigest(text)};
    m_terminalInfo = m_parts.work.filePath(terminalFile);
    m_terminal.open(m_launcher, m_terminalInfo,
                    programWorkingDirectory(document, m_parts.programFolder), programTitleFor(document));
}

// The commands are sent one after another without waiting for answers, so their order counts: the
// settings, the symbols, the terminal and the breakpoints all come before -exec-run.
void DebugSession::startDebugger(const QString &tty)
{
    m_gdb = std::make_unique<GdbSession>();
    m_variables = std::make_unique<FrameVariables>(*m_gdb);
    m_variables->setSpellings(m_spellings);
    m_variables->setProgramDeclarations(m_declarations);
    // Queued: the failure may be told inside start(), before the commands below are sent.
    connect(
        m_gdb.get(), &GdbSession::failedToStart, this,
        [this](const QString &reason) {
            guarded([&] { fail(QStringLiteral("Nie można uruchomić debuggera gdb: %1").arg(reason)); });
        },
        Qt::QueuedConnection);
    // A step that stops within keysToTerminalMs (150 ms) stops the timer before it fires, so the
    // keys stay in the editor.
    connect(m_gdb.get(), &GdbSession::running, this, [this] {
        m_state = State::Running;
        LineMarkers::clearCurrentLine(m_parts.edit);
        m_keysToTerminal.start();
    });
    connect(m_gdb.get(), &GdbSession::stopped, this, [this](const MiValue &results) { guarded([&] { stopped(results); }); });
    // Tells only of a GDB that quit by itself: end() disconnects these signals before it ends GDB.
    connect(m_gdb.get(), &GdbSession::finished, this, [this] {
        guarded([&] { end({}, QStringLiteral("Debugger gdb zakończył pracę nieoczekiwanie.")); });
    });
    // The program gets its environment from the debugger.
    m_gdb->start(GdbSession::findDebugger(), programEnvironment(programTitleFor(m_document)));
    GdbSession &gdb = *m_gdb;
    // Makes the answer handler for a command without which the session cannot go on. The text is
    // copied into it, as the answer may come after this function has returned, and its %1 takes
    // GDB's message.
    const auto failOnError = [this](const QString &what) {
        return [this, what](const MiRecord &result) {
            if (result.className == "error")
                guarded([&] { fail(what.arg(m_names.shown(QString::fromUtf8(result.results.string("msg"))))); });
        };
    };
    // Lets GDB take commands while the program runs, such as a breakpoint toggled meanwhile.
    gdb.send("-gdb-set mi-async on");
    // No shell between the debugger and the program.
    gdb.send("-gdb-set startup-with-shell off");
    // GDB 13 asserts on some of Free Pascal's strings; the command fails and the session goes on.
    for (const char *setting : {"internal-error quit no", "internal-error corefile no", "internal-warning quit no",
                                "internal-warning corefile no"})
        gdb.send("-interpreter-exec console " + miQuoted(QByteArray("maint set ") + setting));
    // The program's folder is the debugger's: GDB's own "set cwd" would keep the quotes.
    gdb.send("-environment-cd " + miQuoted(QFile::encodeName(programWorkingDirectory(m_document,
                                                                                       m_parts.programFolder))));
    gdb.send("-file-exec-and-symbols " + miQuoted(QFile::encodeName(m_program)),
             failOnError(QStringLiteral("Nie można wczytać programu: %1")));
    m_variables->readGlobals(sourceFile, [] {});
    // GDB applies the terminal to the next program it starts, so this must come before -exec-run.
    gdb.send("-inferior-tty-set " + miQuoted(QFile::encodeName(tty)));
    // The breakpoints of all tabs are gone through; locationOf gives an empty location for a tab
    // that is not part of the program, and these are left out.
    for (int position = 0; position < m_parts.tabs.count(); ++position)
        for (const int line : m_parts.tabSet.breakpoints(position))
            if (const QByteArray location = locationOf(position, line); !location.isEmpty())
                insertBreakpoint(location, QString::fromUtf8(location));
    // A temporary breakpoint at the main program's entry, or at the noted line, makes the first
    // stop. Start::Breakpoint adds none.
    if (m_start == Start::FirstLine)
        gdb.send("-break-insert -t PASCALMAIN");
    else if (m_start == Start::Caret)
        gdb.send("-break-insert -t " + miQuoted(sourceFile + ':' + QByteArray::number(m_startLine)));
    gdb.send("-exec-run", failOnError(QStringLiteral("Nie można uruchomić programu: %1")));
}

void DebugSession::insertBreakpoint(const QByteArray &location, const QString &key)
{
    // Pending (-f): a unit's file is known to the debugger once the program is loaded.
    m_gdb->send("-break-insert -f " + miQuoted(location), [this, key](const MiRecord &result) {
        // The number is known only from the answer. A failed insertion stores nothing, so toggleAt
        // later finds nothing to delete.
        if (result.className == "done")
            m_breakpoints.insert(key, result.results.field("bkpt") ? result.results.field("bkpt")->string("number") : QByteArray());
    });
}

QByteArray DebugSession::locationOf(int position, int line) const
{
    if (position < 0)
        return {};
    if (position == debuggedTab())
        return sourceFile + ':' + QByteArray::number(line);
    // A unit beside the document is compiled into the program with its own name.
    const QString &document = m_parts.documents.tabs[position].fileName;
    if (document.isEmpty() || m_documentFolder.isEmpty() || QFileInfo(document).absolutePath() != m_documentFolder)
        return {};
    return QFile::encodeName(QFileInfo(document).fileName()) + ':' + QByteArray::number(line);
}

// Gives -1 when no tab carries the flag; markStop then does nothing.
int DebugSession::debuggedTab() const
{
    for (int position = 0; position < m_parts.tabs.count(); ++position)
        if (m_parts.documents.tabs[position].debugged)
            return position;
    return -1;
}

void DebugSession::fail(const QString &line)
{
    end({}, line);
}

// ---- Stops ----------------------------------------------------------------------------------

void DebugSession::stopped(const MiValue &results)
{
    // The program has exited, was killed by a signal, or stands still. The first two end the
    // session; the last fills the panes.
    const QByteArray reason = results.string("reason");
    // An exit-code of "0310" is 200, as 3 * 64 + 1 * 8. "exited-normally" is taken as code 0.
    if (reason == "exited-normally" || reason == "exited") {
        // GDB writes the code in octal.
        const int code = reason == "exited" ? results.string("exit-code").toInt(nullptr, 8) : 0;
        // The terminal saw what the program printed: it tells a runtime error as Ctrl+F9's does.
        const QString report = debugReportPath(m_terminalInfo);
        // The old report must be gone and the watcher waiting before end() hands the exit code to
        // the terminal; otherwise a new report could be missed or an old one taken for it.
        QFile::remove(report);
        m_reports.expect(report, m_origin);
        end(debugEndWithExit(code), QStringLiteral("Program zakończył działanie (kod %1).").arg(code));
        return;
    }
    if (reason == "exited-signalled") {
        const QByteArray signal = results.string("signal-name"), meaning = results.string("signal-meaning");
        const RunReport report = signalReport(signal);
        // A signal with a known sentence is told as a runtime error, another by its name and
        // meaning.
        end(debugEndWithLine(report.sentence.isEmpty() ? signalledHoldLine(signal, meaning) : errorHoldLine(report.sentence)),
            QStringLiteral("Program został przerwany sygnałem %1 (%2).").arg(QString::fromUtf8(signal), QString::fromUtf8(meaning)));
        // The signal already gives the report, so none is awaited from the terminal. m_origin
        // still holds, since end() does not clear it.
        if (!report.sentence.isEmpty())
            emit runEnded(report, m_origin);
        return;
    }
    m_state = State::Stopped;
    m_keysToTerminal.stop();
    m_thread = results.string("thread-id");
    m_frame = 0;
    if (reason == "signal-received")
        m_parts.memo.appendLine(QStringLiteral("Program otrzymał sygnał %1 (%2).")
                                    .arg(QString::fromUtf8(results.string("signal-name")),
                                         QString::fromUtf8(results.string("signal-meaning"))));
    if (const MiValue *frame = results.field("frame"); frame && !frame->string("file").isEmpty()) {
        showStop(*frame);
    } else {
        // Inside the run-time library: the nearest frame of the program's own files.
        m_gdb->send("-stack-list-frames", [this](const MiRecord &result) {
            // GDB lists the innermost frame first, so the first one with a file is the nearest.
            if (const MiValue *stack = result.results.field("stack"))
                for (const MiResult &frame : stack->children)
                    if (!frame.value.string("file").isEmpty()) {
                        guarded([&] { showStop(frame.value); });
                        return;
                    }
        });
    }
    readVariables(true);
    readFrames();
}

// Shows the stop in the debugged tab, or in a tab opened for a unit of the document's folder; for
// a file elsewhere it only writes a line in the output pane.
void DebugSession::showStop(const MiValue &frame)
{
    const int line = frame.string("line").toInt();
    if (frame.string("file") == sourceFile) {
        markStop(debuggedTab(), line);
        return;
    }
    // A unit of the document's folder opens in a tab, as a compile error in it would.
    const QString path = QFile::decodeName(frame.string("fullname"));
    if (!m_documentFolder.isEmpty() && QFileInfo(path).absolutePath() == m_documentFolder && QFileInfo(path).isFile()) {
        m_parts.tabSet.openFiles({path});
        markStop(m_parts.tabs.tabIndex(), line);
        return;
    }
    m_parts.memo.appendLine(QStringLiteral("Program zatrzymał się w %1, wiersz %2.")
                                .arg(m_names.shown(QString::fromUtf8(frame.string("file"))))
                                .arg(line));
}

void DebugSession::markStop(int position, int line)
{
    if (position < 0)
        return;
    // One tab at a time holds the stop; writing 0 to the others wipes the previous one.
    for (int tab = 0; tab < m_parts.tabs.count(); ++tab)
        m_parts.documents.tabs[tab].stopLine = tab == position ? line : 0;
    if (m_parts.tabs.tabIndex() != position) {
        // Switched as the program switches tabs: both steps of a change.
        m_parts.tabSet.park();
        m_parts.tabs.setTabIndex(position);
        m_parts.tabSet.activate();
    }
    LineMarkers::showCurrentLine(m_parts.edit, line, m_edited && position == debuggedTab());
    m_parts.edit.setCaretLine(line);
    m_parts.edit.setCaretColumn(1);
    // The keys come back to the editor, also from the terminal that took them for a line of input.
    m_parts.window.activateWindow();
    m_parts.edit.focus();
    emit stoppedAt(line);
}

void DebugSession::readVariables(bool newStop)
{
    m_variables->read(m_thread, m_frame, m_watches, [this, newStop](const QList<DebugVariable> &variables) {
        // m_frame is read when the answer arrives: if another frame was chosen meanwhile, the
        // values do not count as a new stop's.
        m_pane->setVariables(variables, newStop && m_frame == 0);
        // What the student opened stays open at the next stop.
        for (const DebugVariable &row : m_pane->openRows())
            m_variables->readChildren(row, [this, expression = row.expression](const QList<DebugVariable> &children) {
                m_pane->setChildren(expression, children);
            });
        emit variablesShown();
    });
}

void DebugSession::readFrames()
{
    m_gdb->send("-stack-list-frames", [this](const MiRecord &result) {
        QStringList frames;
        if (const MiValue *stack = result.results.field("stack")) {
            for (const MiResult &frame : stack->children) {
                const QByteArray function = frame.value.string("func"), file = frame.value.string("file");
                if (file.isEmpty())
                    continue; // the run-time library's own routines
                // GDB knows the main program as $main or PASCALMAIN; a routine's name is looked up
                // in the spellings taken from the source.
                QString name = function == "$main" || function == "PASCALMAIN" ? programName()
                                                                               : m_spellings.of(QString::fromUtf8(function));
                if (file != sourceFile)
                    name += QStringLiteral(" (%1)").arg(m_names.shown(QString::fromUtf8(file)));
                frames << QStringLiteral("%1, wiersz %2").arg(name, QString::fromUtf8(frame.value.string("line")));
            }
        }
        m_pane->setFrames(frames, m_frame);
    });
}

QString DebugSession::programName() const
{
    return m_programName;
}

// ---- Ending ---------------------------------------------------------------------------------

void DebugSession::end(const QByteArray &message, const QString &note)
{
    // Makes a second end harmless, for instance a reset after the program has exited.
    if (m_state == State::Idle)
        return;
    // Comes first, so that whatever runs during the steps below finds the session idle.
    m_state = State::Idle;
    m_keysToTerminal.stop();
    m_terminal.close(message);
    // Killed at once: a program waiting for input must not outlive its session.
    if (m_gdb) {
        // GDB's own exit would otherwise be told as an unexpected end.
        disconnect(m_gdb.get(), nullptr, this, nullptr);
        m_gdb->end();
        m_variables.reset();
        // Not at once: this may run inside one of its own signals. Owned meanwhile, so that it
        // goes with the session if no event loop comes to delete it.
        m_gdb->setParent(this);
        // release() empties m_gdb at once, so programPid() gives 0 and toggleAt sends nothing,
        // though the object lives until the event loop deletes it.
        m_gdb.release()->deleteLater();
    }
    QFile::remove(m_program);
    LineMarkers::clearCurrentLine(m_parts.edit);
    for (int tab = 0; tab < m_parts.tabs.count(); ++tab) {
        m_parts.documents.tabs[tab].stopLine = 0;
        m_parts.documents.tabs[tab].debugged = false;
    }
    m_pane->hide();
    if (!note.isEmpty())
        m_parts.memo.appendLine(note);
    // Emitted last, so that listeners find the session idle and its marks cleared.
    emit ended();
}
