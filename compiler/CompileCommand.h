// SPDX-License-Identifier: GPL-3.0-or-later
// The compile command (F9) and the run command (Ctrl+F9) over the editor's text.
#pragma once

#include "compiler/CompilerArguments.h"
#include "editor/EditorTextPaths.h"

#include <QString>

#include <functional>

class OutputPane;
class ProgramLauncher;
class WorkDirectory;

// One command over the window's parts, made for the one handler that runs it. Both write the
// editor's text to <work>/source.pas (writeSource writes a copy: the editor, its undo, caret,
// selection and scroll stay as they are), run the compiler kit on it and show what it wrote; on a
// failure checkForErrors places the caret on the first error; on a success the compile command
// writes the executable next to the document and the run command starts it. An error (a source file that cannot be written, a
// message field that is no number) ends the command at its step. The kit's driver runs only while
// the kit's native compiler is there beside it: it would otherwise run any it finds on PATH.
class CompileCommand {
public:
    // currentFileName is the active document's path, empty when it is untitled; programFolder
    // ends with its separator. writeSource hands the compiler's input to the write it is given,
    // which replaces <work>/source.pas.
    CompileCommand(OutputPane &memo, WorkDirectory &work, const QString &programFolder,
                   const QString &currentFileName, std::function<void(const WriteBytes &write)> writeSource,
                   std::function<void()> checkForErrors);

    // What the compiler is told beside the source, made once the source is written (the folders it
    // names lie in the work directory, which that write has proved there), for a compile that is
    // for the debugger or not; by default nothing but what debugging adds.
    void setCompileOptions(std::function<CompileOptions(bool debugging)> prepare) { m_prepareOptions = std::move(prepare); }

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
    // Writes source.pas, runs the compiler on it when the kit is there and shows what it wrote; on
    // a failure has the first error placed. True when the compiler succeeded.
    bool compileEditorText(bool debugging = false);
    QString writeExecutable();
    QString startProgram(ProgramLauncher &launcher, QString &reportFile);
    QString sourcePath() const;
    QString compiledPath() const;

    OutputPane &m_memo;
    WorkDirectory &m_work;
    const QString &m_programFolder;
    const QString &m_currentFileName;
    std::function<void(const WriteBytes &write)> m_writeSource;
    std::function<void()> m_checkForErrors;
    std::function<CompileOptions(bool debugging)> m_prepareOptions;
};
