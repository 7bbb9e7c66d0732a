// The compile command (F9) and the run command (Ctrl+F9) over the editor's text.
#pragma once

#include "editor/EditorTextPaths.h"

#include <QString>
#include <QStringList>

#include <functional>

class Editor;
class OutputPane;
class ProgramLauncher;
class WorkDirectory;

// One command over the window's parts, made for the one handler that runs it. Both write the
// editor's text to <work>/source.pas, run the compiler kit on it and show what it wrote; on a
// failure the caret is put back and checkForErrors places it on the first error; on a success the
// compile command writes the executable next to the document and the run command starts it.
// Neither raises the editor's change event. An error (a source file that cannot be written, a
// message field that is no number) ends the command at its step. The kit's driver runs only while
// the kit's native compiler is there beside it: it would otherwise run any it finds on PATH.
class CompileCommand {
public:
    // currentFileName is the active document's path, empty when it is untitled; programFolder
    // ends with its separator.
    CompileCommand(Editor &edit, OutputPane &memo, WorkDirectory &work, const QString &programFolder,
                   const QString &currentFileName, std::function<void()> checkForErrors);

    // Hands the compiler's input to the write given, which replaces <work>/source.pas; by default
    // SaveEditorText.
    void setSourceWriter(std::function<void(const WriteBytes &write)> writer) { m_writeSource = std::move(writer); }

    // Compiler options before the source file, e.g. those that add debugging information.
    void setOptions(const QStringList &options) { m_options = options; }

    // Kompiluj1Click.
    void compile();
    // The compile command for a debugging session: as compile(), and the compiled program stays
    // in the work directory under a run link of its own, whose path is returned; empty when the
    // compile failed or the link cannot be made (said in the output pane).
    QString compileForDebugging();
    // Uruchom1Click: the program runs from a run link of its own in the work directory, with the
    // document's folder (the program folder when untitled) as its working directory.
    void run(ProgramLauncher &launcher);

private:
    struct Caret {
        int line;
        int column;
    };
    Caret caret() const;
    void putBack(Caret caret);
    // Steps 2 to 7: true when the compiler succeeded, with the caret still to be put back.
    bool compileEditorText(Caret remembered);
    QString writeExecutable();
    QString startProgram(ProgramLauncher &launcher);
    QString sourcePath() const;
    QString compiledPath() const;

    Editor &m_edit;
    OutputPane &m_memo;
    WorkDirectory &m_work;
    const QString &m_programFolder;
    const QString &m_currentFileName;
    std::function<void()> m_checkForErrors;
    std::function<void(const WriteBytes &write)> m_writeSource;
    QStringList m_options;
};
