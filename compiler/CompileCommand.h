// SPDX-License-Identifier: GPL-3.0-or-later
// The compile command (F9) and the run command (Ctrl+F9) over the editor's text.
#pragma once

#include "compiler/CompilerArguments.h"
#include "editor/EditorTextPaths.h"
#include "terminal/ShownNames.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class OutputPane;
class ProgramLauncher;
class WorkDirectory;

// One command over the window's parts, made for the one handler that runs it. Both write the
// editor's text to <work>/source.pas (writeSource gives a copy: the editor, its undo, caret,
// selection and scroll stay as they are), run the compiler kit on it and show what it wrote, its
// files named as the student knows them (compileShownNames); on a
// failure checkForErrors places the caret on the first error; on a success the compile command
// writes the executable next to the document and the run command starts it. An error (a source file that cannot be written, a
// message field that is no number) ends the command at its step. The kit's driver runs only while
// the kit's native compiler is there beside it: it would otherwise run any it finds on PATH.
class CompileCommand {
public:
    // currentFileName is the active document's path, empty when it is untitled; programFolder
    // ends with its separator. writeSource hands the compiler's input, code page 852, to the write
    // it is given.
    CompileCommand(OutputPane &memo, WorkDirectory &work, const QString &programFolder,
                   const QString &currentFileName, std::function<void(const WriteBytes &write)> writeSource,
                   std::function<void()> checkForErrors);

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

    // Kompiluj1Click.
    void compile();
    // The compile command for a debugging session: as compile() with debugging information
    // (CompileOptions::debugging), and the compiled program stays in the work directory under a
    // run link of its own, whose path is returned; empty when the compile failed or the link
    // cannot be made (said in the output pane).
    QString compileForDebugging();
    // Uruchom1Click: the program runs from a run link of its own in the work directory, with the
    // document's folder (the program folder when untitled) as its working directory. Returns the
    // file in the work directory where the report of its end is to come (RunReport), or an empty
    // text when nothing was started.
    QString run(ProgramLauncher &launcher);

private:
    // Writes the compile text (compileText) as the compiler's input, runs the compiler on it when
    // the kit is there and shows what it wrote; on a failure has the first error placed. True when
    // the compiler succeeded.
    bool compileEditorText(const QByteArray &text, bool debugging = false);
    // The active text as the compiler reads it; notes whether it is a unit with a name.
    QByteArray compileText();
    // Says that a unit runs through its programs, when the active text is one; true then.
    bool refusedAsUnit();
    QString writeExecutable();
    QString startProgram(ProgramLauncher &launcher, QString &reportFile);
    QString sourcePath() const;
    QString inputPath() const;
    QString compiledPath() const;

    OutputPane &m_memo;
    WorkDirectory &m_work;
    const QString &m_programFolder;
    const QString &m_currentFileName;
    std::function<void(const WriteBytes &write)> m_writeSource;
    std::function<void()> m_checkForErrors;
    std::function<CompileOptions(bool debugging)> m_prepareOptions;
    std::function<QStringList(const QByteArray &unitName)> m_unitUsers;
    std::optional<QByteArray> m_unitName;
    ShownNames m_names;
};
