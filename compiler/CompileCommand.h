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

    // What the compiler is told beside the source; by default nothing.
    void setCompileOptions(const CompileOptions &options) { m_options = options; }

    // Kompiluj1Click.
    void compile();
    // Uruchom1Click: the program runs from a run link of its own in the work directory, with the
    // document's folder (the program folder when untitled) as its working directory.
    void run(ProgramLauncher &launcher);

private:
    // Writes source.pas, runs the compiler on it when the kit is there and shows what it wrote; on
    // a failure has the first error placed. True when the compiler succeeded.
    bool compileEditorText();
    QString writeExecutable();
    QString startProgram(ProgramLauncher &launcher);
    QString sourcePath() const;
    QString compiledPath() const;

    OutputPane &m_memo;
    WorkDirectory &m_work;
    const QString &m_programFolder;
    const QString &m_currentFileName;
    std::function<void(const WriteBytes &write)> m_writeSource;
    std::function<void()> m_checkForErrors;
    CompileOptions m_options;
};
