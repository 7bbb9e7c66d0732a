// SPDX-License-Identifier: GPL-3.0-or-later
// Where the caret goes for what the compiler and the run terminal report: a line of source.pas in
// the document that was compiled, a line of another file of its folder (a unit, an include file)
// in that file's tab, opened for it when it is not open.
#pragma once

#include <QString>

class Editor;
class OutputPane;
class TabSet;
struct DocumentState;
struct RunOrigin;
struct RunReport;

class ErrorPlaces {
public:
    // Everything given must outlive this; errorLineShown is the window's isErrorLineShown.
    ErrorPlaces(TabSet &tabSet, const DocumentState &documents, Editor &edit, OutputPane &memo, bool &errorLineShown);

    // Each compile names the document it compiles: its path, empty when it is untitled.
    void compiling(const QString &document);
    // The pane names the compiled document by its own name (documentShownName) where the compiler
    // named its input: such a line is read as the compiler wrote it (locatorLine).
    // placeFirstError, on the output pane's first line: a message about source.pas places the caret
    // as the first-error locator does; one about another file of the compiled document's folder
    // opens that file there. Any other line changes nothing.
    void checkFirstLine(const QString &shownLine);
    // A double-clicked line of the pane, likewise; a line of source.pas first goes back to the
    // compiled document when another tab is shown. True when the caret went to a place.
    bool locateLine(const QString &shownLine);
    // A run's report: the pane says its sentence, and when the document that ran is still shown
    // with the text that ran, the caret goes to the report's line, in source.pas or another file.
    void runEnded(const RunReport &report, const RunOrigin &origin);

private:
    bool showInFolderFile(const QString &document, const QString &fileName, int line, int column);
    bool show(const QString &path);

    TabSet &m_tabSet;
    const DocumentState &m_documents;
    Editor &m_edit;
    OutputPane &m_memo;
    bool &m_errorLineShown;
    QString m_compiled;
};
