// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ErrorPlaces.h"

#include "compiler/CompileNames.h"
#include "compiler/CompilerMessageLocator.h"
#include "compiler/ErrorLine.h"
#include "compiler/FileMessagePlace.h"
#include "compiler/MessageLine.h"
#include "documents/DocumentState.h"
#include "documents/TabSet.h"
#include "editor/Editor.h"
#include "editor/OutputPane.h"
#include "terminal/RunReportWatcher.h"

#include <QFileInfo>

namespace {

bool sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // canonicalFilePath is empty for a file that does not exist; without the check two missing
    // files would count as the same one. Two links to one file do match.
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return a == b || (!canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath());
}

QString folderOf(const QString &document)
{
    return document.isEmpty() ? QString() : QFileInfo(document).absolutePath();
}

} // namespace

ErrorPlaces::ErrorPlaces(TabSet &tabSet, const DocumentState &documents, Editor &edit, OutputPane &memo,
                         bool &errorLineShown)
    : m_tabSet(tabSet), m_documents(documents), m_edit(edit), m_memo(memo), m_errorLineShown(errorLineShown)
{
}

void ErrorPlaces::compiling(const QString &document)
{
    m_compiled = document;
}

void ErrorPlaces::checkFirstLine(const QString &shownLine)
{
    const QString line = locatorLine(shownLine, documentShownName(m_compiled));
    if (compilerMessageFields(line)) {
        // Another tab may be shown by now, since the window goes on while the compiler runs: the
        // place is the compiled document's; an untitled one is found only while it is shown.
        const bool compiledShown = m_compiled.isEmpty() ? m_documents.currentFileName.isEmpty()
                                                         : sameFile(m_documents.currentFileName, m_compiled) || show(m_compiled);
        if (compiledShown)
            locateFirstError(m_edit, line, m_errorLineShown);
        return;
    }
    if (const std::optional<FileMessagePlace> place = otherFileMessagePlace(line))
        showInFolderFile(m_compiled, place->file, place->line, place->column);
}

bool ErrorPlaces::locateLine(const QString &shownLine)
{
    const QString line = locatorLine(shownLine, documentShownName(m_compiled));
    if (const std::optional<FileMessagePlace> place = otherFileMessagePlace(line))
        return showInFolderFile(m_compiled, place->file, place->line, place->column);
    if (!line.startsWith(QLatin1String("source.pas(")))
        return false;
    // An untitled document cannot be gone back to: the line is taken in the tab shown, as ever.
    if (!m_compiled.isEmpty() && !sameFile(m_documents.currentFileName, m_compiled) && !show(m_compiled))
        return false;
    return locateMessageLine(m_edit, line, m_errorLineShown);
}

void ErrorPlaces::runEnded(const RunReport &report, const RunOrigin &origin)
{
    if (report.sentence.isEmpty())
        return;
    m_memo.appendPlainText(report.sentence);
    // The line is that of the text that ran: only there does it mean the same line.
    if (!report.place || origin.document != m_documents.currentFileName
        || origin.textDigest != runTextDigest(m_edit.editorText()))
        return;
    if (report.place->file == QLatin1String("source.pas")) {
        showErrorPlace(m_edit, report.place->line, 0, m_errorLineShown);
        m_edit.focus();
    } else {
        showInFolderFile(origin.document, report.place->file, report.place->line, 0);
    }
}

bool ErrorPlaces::showInFolderFile(const QString &document, const QString &fileName, int line, int column)
{
    const QString path = fileInDocumentFolder(folderOf(document), fileName);
    if (path.isEmpty() || !show(path))
        return false;
    showErrorPlace(m_edit, line, column, m_errorLineShown);
    m_edit.focus();
    return true;
}

// Opens the file in a tab, or activates the tab that has it; the pane keeps what it said, and
// what the opening said follows it.
bool ErrorPlaces::show(const QString &path)
{
    if (sameFile(m_documents.currentFileName, path))
        return true;
    const QString said = m_memo.text();
    m_tabSet.openFiles({path});
    const QString notes = m_memo.text();
    m_memo.setText(notes.isEmpty() ? said : said + QLatin1Char('\n') + notes);
    return sameFile(m_documents.currentFileName, path);
}
