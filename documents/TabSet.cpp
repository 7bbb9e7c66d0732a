#include "documents/TabSet.h"

#include "app/Prompts.h"
#include "base/Error.h"
#include "compiler/WorkDirectory.h"
#include "documents/DocumentTexts.h"
#include "editor/Editor.h"
#include "editor/EditorTextPaths.h"
#include "editor/OutputPane.h"
#include "editor/TabStrip.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QWidget>

#include <filesystem>

TabSet::TabSet(DocumentState &state, Editor &edit, TabStrip &tabs, OutputPane &memo, const WorkDirectory &work,
               Prompts &prompts, QWidget &window)
    : m_state(state), m_edit(edit), m_tabs(tabs), m_memo(memo), m_work(work), m_prompts(prompts), m_window(window)
{
}

QString TabSet::bufferPath(int position) const
{
    return m_work.filePath(QString::number(position) + QStringLiteral(".pas"));
}

int TabSet::activePosition() const
{
    const int position = m_tabs.TabIndex();
    if (position < 0)
        throw Error(QStringLiteral("Failed to retrieve tab at index %1").arg(position));
    return position;
}

void TabSet::applyTitle()
{
    m_window.setWindowTitle(windowTitleFor(m_state.CurrentFileName));
}

// ---- Parking and activating ------------------------------------------------------------------

void TabSet::park()
{
    // Written without showing the written text first: the editor is emptied next.
    if (const int position = m_tabs.TabIndex(); position >= 0) {
        WriteEditorText(m_edit, bufferPath(position));
        m_parked[position] = true;
    }
    m_edit.ClearEditor();
    m_memo.clear();
}

void TabSet::activate()
{
    const int position = activePosition();
    m_state.CurrentFileName = m_state.TabFileNames[position];
    // A tab that has never been parked has no buffer file and keeps the empty editor.
    if (const QString buffer = bufferPath(position); m_parked[position] || QFileInfo::exists(buffer)) {
        try {
            LoadEditorText(m_edit, buffer);
        } catch (...) {
            forgetLostText(position);
            throw;
        }
    }
    applyTitle();
}

// The tab's text is gone with its buffer: the tab no longer stands for its document.
void TabSet::forgetLostText(int position)
{
    m_state.TabFileNames[position].clear();
    m_state.CurrentFileName.clear();
    m_state.TabModified[position] = false;
    m_parked[position] = false;
    m_tabs.setCaption(position, untitledCaption());
    applyTitle();
}

void TabSet::markActiveChanged()
{
    if (m_tabs.count() == 0) {
        m_tabs.append(untitledCaption());
        m_state.TabFileNames[0].clear();
        m_state.CurrentFileName.clear();
        m_parked[0] = false;
    }
    if (const int position = m_tabs.TabIndex(); position >= 0)
        m_state.TabModified[position] = true;
}

void TabSet::switchTo(int position)
{
    park();
    m_tabs.setTabIndex(position);
    activate();
}

// ---- Opening ---------------------------------------------------------------------------------

void TabSet::openInNewTab(const QString &path)
{
    // Parked before anything else changes: a tab that cannot be parked is not left.
    park();
    // Loaded before its tab exists, so that an unreadable file leaves no tab whose Save would
    // overwrite the file with nothing.
    try {
        LoadEditorText(m_edit, path);
    } catch (...) {
        if (m_tabs.count() > 0)
            activate();
        throw;
    }
    m_tabs.append(fileNamePart(path));
    const int position = m_tabs.count() - 1;
    m_tabs.setTabIndex(position);
    m_parked[position] = false;
    m_state.TabFileNames[position] = path;
    m_state.CurrentFileName = path;
    applyTitle();
    m_state.TabModified[position] = false;
}

void TabSet::openFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (m_tabs.count() >= maxTabs)
            return;
        openInNewTab(path);
    }
}

void TabSet::openFromDialog()
{
    openFiles(m_prompts.openFiles());
}

void TabSet::openCommandLine(const QStringList &arguments)
{
    // Also when a file cannot be read, the strip ends with a tab.
    const auto atLeastOneTab = qScopeGuard([this] {
        if (m_tabs.count() == 0) {
            m_state.CurrentFileName.clear();
            m_tabs.append(untitledCaption());
        }
    });
    if (arguments.size() < 1 || arguments.size() >= maxTabs)
        return;
    for (const QString &argument : arguments)
        if (QFileInfo(argument).isFile())
            openInNewTab(argument);
}

// ---- New, save, save as ----------------------------------------------------------------------

void TabSet::newDocument()
{
    if (m_tabs.count() >= maxTabs)
        return;
    // Parked before the tab is added, so that a tab that cannot be parked leaves no stray tab.
    park();
    m_tabs.append(untitledCaption());
    const int position = m_tabs.count() - 1;
    m_tabs.setTabIndex(position);
    m_parked[position] = false;
    // No buffer file is read: one left by a closed tab at this position is not this document's.
    m_state.TabFileNames[position].clear();
    m_state.CurrentFileName.clear();
    applyTitle();
    m_state.TabModified[position] = false;
}

void TabSet::saveUnder(const QString &path)
{
    const int position = activePosition();
    m_state.CurrentFileName = path;
    m_state.TabFileNames[position] = path;
    m_tabs.setCaption(position, fileNamePart(path));
    SaveEditorText(m_edit, path);
    applyTitle();
    m_state.TabModified[position] = false;
}

void TabSet::save()
{
    const int line = m_edit.CaretLine(), column = m_edit.CaretColumn();
    if (!m_state.CurrentFileName.isEmpty()) {
        SaveEditorText(m_edit, m_state.CurrentFileName);
        m_state.TabModified[activePosition()] = false;
    } else if (const QString path = m_prompts.saveFile(); !path.isEmpty()) {
        saveUnder(path);
    }
    m_edit.setCaretLine(line);
    m_edit.setCaretColumn(column);
}

void TabSet::saveAs()
{
    if (const QString path = m_prompts.saveFile(); !path.isEmpty())
        saveUnder(path);
}

// ---- Closing and quitting --------------------------------------------------------------------

// Renamed rather than copied: a full disk cannot leave a tab holding its neighbour's old text.
// Where the rename fails (the buffer is gone) the old target goes too, so that the tab moved
// there is reported lost instead of showing the closed tab's text.
void TabSet::moveBufferDown(int from)
{
    const auto native = [this](int position) {
        return std::filesystem::path(QFile::encodeName(bufferPath(position)).toStdString());
    };
    std::error_code failed;
    std::filesystem::rename(native(from), native(from - 1), failed);
    if (failed)
        std::filesystem::remove(native(from - 1), failed);
}

void TabSet::closeTab()
{
    if (m_tabs.count() == 1) {
        m_edit.ClearEditor();
        m_memo.clear();
        m_state.TabFileNames[0].clear();
        m_state.CurrentFileName.clear();
        m_tabs.setCaption(0, untitledCaption());
        m_state.TabModified[0] = false;
        m_parked[0] = false;
        m_tabs.setTabIndex(0);
        applyTitle();
    } else {
        const int closed = m_tabs.TabIndex(), count = m_tabs.count();
        m_tabs.deleteTab(closed);
        for (int j = closed; j < count - 1; ++j) {
            m_state.TabFileNames[j] = m_state.TabFileNames[j + 1];
            moveBufferDown(j + 1);
            m_state.TabModified[j] = m_state.TabModified[j + 1];
            m_parked[j] = m_parked[j + 1];
        }
        m_tabs.setTabIndex(0);
        m_edit.ClearEditor();
        m_memo.clear();
        activate();
    }
    m_edit.focus();
}

void TabSet::closeActiveTab()
{
    const int position = activePosition();
    if (!m_state.TabModified[position]) {
        closeTab();
        return;
    }
    switch (m_prompts.askYesNoCancel(closeQuestion(m_state.TabFileNames[position]))) {
    case Prompts::Answer::Yes:
        if (m_state.CurrentFileName.isEmpty()) {
            const QString path = m_prompts.saveFile();
            if (path.isEmpty())
                return;
            m_state.CurrentFileName = path;
            m_state.TabFileNames[position] = path;
        }
        SaveEditorText(m_edit, m_state.CurrentFileName);
        closeTab();
        return;
    case Prompts::Answer::No:
        closeTab();
        return;
    case Prompts::Answer::Cancel:
        return;
    }
}

bool TabSet::closeQuery()
{
    for (int k = 0; k < m_tabs.count(); ++k) {
        if (!m_state.TabModified[k])
            continue;
        switch (m_prompts.askYesNoCancel(quitQuestion(m_state.TabFileNames[k]))) {
        case Prompts::Answer::Yes:
            // Switched to as the user would, also when it is already active.
            switchTo(k);
            if (!m_state.TabFileNames[k].isEmpty()) {
                SaveEditorText(m_edit, m_state.TabFileNames[k]);
            } else {
                // A cancelled save dialog cancels the quit: a later No must not discard the text
                // that the user has just asked to save.
                const QString path = m_prompts.saveFile();
                if (path.isEmpty())
                    return false;
                m_state.CurrentFileName = path;
                SaveEditorText(m_edit, path);
            }
            break;
        case Prompts::Answer::No:
            break;
        case Prompts::Answer::Cancel:
            return false;
        }
    }
    return true;
}
