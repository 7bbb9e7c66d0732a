// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/TabSet.h"

#include "base/Error.h"
#include "base/ErrorGuard.h"
#include "base/Prompts.h"
#include "documents/DocumentFiles.h"
#include "documents/DocumentTexts.h"
#include "editor/Editor.h"
#include "editor/EditorTextPaths.h"
#include "editor/LineMarkers.h"
#include "editor/OutputPane.h"
#include "editor/TabStrip.h"
#include "platform/Platform.h"
#include "workdir/WorkDirectory.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QWidget>

#include <algorithm>
#include <filesystem>

namespace {

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

TabSet::TabSet(DocumentState &state, Editor &edit, TabStrip &tabs, OutputPane &memo, const WorkDirectory &work,
               Prompts &prompts, QWidget &window)
    : m_state(state), m_edit(edit), m_tabs(tabs), m_memo(memo), m_work(work), m_prompts(prompts), m_window(window),
      m_documents([this](int position) { return m_state.tabs[position].bufferCurrent; })
{
}

void TabSet::setDocumentBudget(qint64 bytes)
{
    m_documents.setBudget(bytes, m_edit.documentMemoryBytes());
}

int TabSet::activePosition() const
{
    const int position = m_tabs.tabIndex();
    if (position < 0)
        throw Error(QStringLiteral("Failed to retrieve tab at index %1").arg(position));
    return position;
}

void TabSet::applyTitle()
{
    m_window.setWindowTitle(windowTitleFor(m_state.currentFileName));
}

// ---- What the output pane is told -------------------------------------------------------------

TabSet::KeptNotes::KeptNotes(TabSet &tabs) : m_tabs(tabs)
{
    ++m_tabs.m_keepingNotes;
}

TabSet::KeptNotes::~KeptNotes()
{
    if (--m_tabs.m_keepingNotes == 0)
        m_tabs.m_keptNotes.clear();
}

void TabSet::say(const QString &note)
{
    m_memo.appendLine(note);
    if (m_keepingNotes > 0)
        m_keptNotes << note;
}

// Emptied as a park or a close empties it, the notes kept said again.
void TabSet::clearPane()
{
    m_memo.setText(m_keptNotes.join(QLatin1Char('\n')));
}

// ---- Parking and activating ------------------------------------------------------------------

void TabSet::writeBuffer(int position)
{
    m_work.writeBuffer(position, documentBytes(m_edit, m_state.tabs[position].format));
    m_state.tabs[position].parked = true;
    m_state.tabs[position].bufferCurrent = true;
}

// Every tab not shown has its text in its buffer, so that memory may let its document go at any
// time and a crash loses none of it.
void TabSet::park()
{
    const int position = m_tabs.tabIndex();
    if (position < 0) {
        m_edit.clearEditor();
        clearPane();
        return;
    }
    if (!m_state.tabs[position].bufferCurrent)
        writeBuffer(position);
    // Kept also for a document that memory lets go: it comes back from its buffer.
    m_state.tabs[position].breakpoints = LineMarkers::breakpointLines(m_edit);
    // The editor shows an empty document once it has given its own.
    m_documents.keep(position, m_edit.takeDocument(), 0);
    clearPane();
}

void TabSet::activate()
{
    const int position = activePosition();
    m_state.currentFileName = m_state.tabs[position].fileName;
    if (std::optional<EditorDocument> kept = m_documents.take(position)) {
        m_edit.showDocument(std::move(*kept));
    } else if (m_state.tabs[position].parked) {
        // Only a parked tab has a buffer file of its own: a file left at the position of a tab
        // that has never been parked is not its text.
        try {
            loadInFormat(m_edit, m_work.bufferPath(position), m_state.tabs[position].format);
            LineMarkers::setBreakpointLines(m_edit, m_state.tabs[position].breakpoints);
            // A changed text read back from its buffer has no saved text to undo back to.
            m_state.tabs[position].unchangedAtSavePoint = !m_state.tabs[position].changed;
        } catch (...) {
            // The tab's text is gone with its buffer: it no longer stands for its document.
            makeUntitled(position);
            throw;
        }
    }
    applyTitle();
}

// The active tab at the position stands for no document any more: untitled, unchanged, with no
// buffer file of its own.
void TabSet::makeUntitled(int position)
{
    m_state.tabs[position] = Tab();
    m_documents.drop(position);
    m_state.currentFileName.clear();
    removeBuffer(position);
    m_tabs.setCaption(position, untitledCaption());
    applyTitle();
    recordTabs();
}

// A buffer left at the position is no tab's text: a later start must not take it for one.
void TabSet::removeBuffer(int position)
{
    m_state.tabs[position].parked = false;
    m_state.tabs[position].bufferCurrent = false;
    if (m_work.exists())
        QFile::remove(m_work.bufferPath(position));
}

// The active tab's document now holds its text: its parked copy is older than the file.
void TabSet::savedActive(int position)
{
    m_state.tabs[position].changed = false;
    m_state.tabs[position].unchangedAtSavePoint = true;
    removeBuffer(position);
    recordTabs();
}

// Called for every change of the text, undo and redo included: the tab is changed unless the text
// stands at the save point of its saved text. Only a change of the flag rewrites the record.
void TabSet::markActiveChanged()
{
    if (m_tabs.count() == 0) {
        m_tabs.append(untitledCaption());
        m_state.tabs[0].fileName.clear();
        m_state.currentFileName.clear();
        m_state.tabs[0].parked = false;
    }
    const int position = m_tabs.tabIndex();
    if (position < 0)
        return;
    Tab &tab = m_state.tabs[position];
    tab.bufferCurrent = false;
    const bool changed = !tab.unchangedAtSavePoint || m_edit.isModified();
    if (tab.changed != changed) {
        tab.changed = changed;
        recordTabs();
    }
}

// Each tab's changed mark and the full path of its document, as its tooltip.
void TabSet::showTabStates()
{
    for (int position = 0; position < m_tabs.count(); ++position) {
        const Tab &tab = m_state.tabs[position];
        m_tabs.setChangedMark(position, tab.changed);
        m_tabs.setTabToolTip(position, tab.fileName.isEmpty() ? untitledCaption() : QFileInfo(tab.fileName).absoluteFilePath());
    }
}

void TabSet::recordTabs(int namedBelow)
{
    showTabStates();
    QList<TabRecordEntry> tabs;
    for (int position = 0; position < m_tabs.count(); ++position) {
        if (position >= namedBelow) {
            tabs.append({position, QString(), std::nullopt, true});
            continue;
        }
        // Absolute: a later start may run in another folder.
        const Tab &tab = m_state.tabs[position];
        tabs.append({position, tab.fileName.isEmpty() ? tab.fileName : QFileInfo(tab.fileName).absoluteFilePath(),
                     tab.format, tab.changed});
    }
    if (tabs == m_recorded)
        return;
    // A record that cannot be written keeps the older one and says nothing: it only names the
    // texts, and the buffer writes into the same directory report its failures.
    if (m_work.writeTabRecord(tabs).isEmpty())
        m_recorded = tabs;
}

void TabSet::switchTo(int position)
{
    park();
    m_tabs.setTabIndex(position);
    activate();
}

// ---- Opening ---------------------------------------------------------------------------------

void TabSet::recordFile(const QString &path) const
{
    if (m_recordFile)
        m_recordFile(path);
}

void TabSet::openInNewTab(const QString &path)
{
    openTab(path, path, std::nullopt, false);
    recordFile(path);
}

// The tab whose document is the file at path: the same file by its canonical path, or another
// hard link to it. -1 when no tab holds it.
int TabSet::tabHolding(const QString &path) const
{
    const std::filesystem::path file = nativePath(path);
    std::error_code failed;
    if (!std::filesystem::exists(file, failed))
        return -1;
    for (int position = 0; position < m_tabs.count(); ++position) {
        const QString &document = m_state.tabs[position].fileName;
        if (!document.isEmpty() && std::filesystem::equivalent(file, nativePath(document), failed))
            return position;
    }
    return -1;
}

// The file in a tab: the tab that holds it already, made active, so that no two tabs save over
// each other's edits; else a new tab at the end. Returns false, opening nothing, when the new tab
// would be the 51st.
bool TabSet::openFile(const QString &path)
{
    if (const int position = tabHolding(path); position >= 0) {
        if (position != m_tabs.tabIndex())
            switchTo(position);
        recordFile(path);
        return true;
    }
    if (m_tabs.count() >= maxTabs)
        return false;
    openInNewTab(path);
    return true;
}

bool TabSet::openRecovered(const QString &file, const QString &documentPath, const std::optional<DiskFormat> &format,
                           bool changed)
{
    if (m_tabs.count() >= maxTabs)
        return false;
    openTab(file, documentPath, format, changed);
    return true;
}

// The file's text in a new tab, whose document is documentPath (empty: untitled), read in the
// format given or in the one its bytes tell.
void TabSet::openTab(const QString &file, const QString &documentPath, const std::optional<DiskFormat> &format,
                     bool changed)
{
    // Parked before anything else changes: a tab that cannot be parked is not left.
    park();
    // Loaded before its tab exists, so that an unreadable file leaves no tab whose Save would
    // overwrite the file with nothing.
    DiskFormat opened;
    DiskVersion version;
    try {
        if (format) {
            loadInFormat(m_edit, file, *format);
            opened = *format;
        } else {
            opened = loadDocument(m_edit, file, &version);
        }
    } catch (...) {
        if (m_tabs.count() > 0)
            activate();
        throw;
    }
    m_tabs.append(tabCaption(documentPath));
    const int position = m_tabs.count() - 1;
    m_tabs.setTabIndex(position);
    removeBuffer(position);
    m_documents.drop(position);
    Tab &tab = m_state.tabs[position] = Tab();
    tab.fileName = documentPath;
    tab.changed = changed;
    // A recovered change has no saved text in its undo history.
    tab.unchangedAtSavePoint = !changed;
    tab.format = opened;
    tab.disk = version;
    m_state.currentFileName = documentPath;
    applyTitle();
    recordTabs();
    if (opened.isWindows1250() && !format)
        say(windows1250Note(documentPath.isEmpty() ? file : documentPath));
}

void TabSet::openFiles(const QStringList &paths)
{
    const KeptNotes opening(*this);
    QStringList refused;
    // Said also when a file that cannot be read ends the opening.
    const auto sayRefused = qScopeGuard([&] {
        if (!refused.isEmpty())
            say(tabLimitNote(refused));
    });
    for (const QString &path : paths)
        if (!openFile(path))
            refused << path;
}

void TabSet::openFromDialog()
{
    openFiles(m_prompts.openFiles());
}

void TabSet::openCommandLine(const QList<QByteArray> &arguments)
{
    const KeptNotes opening(*this);
    // Also when a file cannot be read, the strip ends with a tab.
    const auto atLeastOneTab = qScopeGuard([this] {
        if (m_tabs.count() == 0) {
            m_state.currentFileName.clear();
            m_tabs.append(untitledCaption());
            recordTabs();
        }
    });
    if (arguments.size() >= maxTabs)
        say(argumentLimitNote(int(arguments.size())));
    if (arguments.size() < 1 || arguments.size() >= maxTabs)
        return;
    for (const QByteArray &argument : arguments) {
        const QString path = QFile::decodeName(argument);
        // A decoding that does not give the bytes back names another file, or none: such an
        // argument is said, never opened under that other name.
        if (QFile::encodeName(path) != argument) {
            std::error_code failed;
            if (std::filesystem::is_regular_file(std::filesystem::path(argument.toStdString()), failed))
                say(unnamedArgumentNote(argument));
        } else if (QFileInfo(path).isFile()) {
            openFile(path);
        }
    }
}

// ---- New, save, save as ----------------------------------------------------------------------

void TabSet::newDocument()
{
    if (m_tabs.count() >= maxTabs) {
        say(newTabLimitNote());
        return;
    }
    // Parked before the tab is added, so that a tab that cannot be parked leaves no stray tab.
    park();
    m_tabs.append(untitledCaption());
    const int position = m_tabs.count() - 1;
    m_tabs.setTabIndex(position);
    // No buffer file is read: one left by a closed tab at this position is not this document's.
    makeUntitled(position);
}

QString TabSet::savePath()
{
    return m_state.currentFileName.isEmpty() ? m_prompts.saveFile() : m_state.currentFileName;
}

// A link at path that a save must not write through, with the note that says why; nothing when
// there is none.
QString TabSet::linkRefusal(const QString &path, const Tab &tab) const
{
    if (tab.disk.isOf(path) && tab.disk.linkSwappedIn())
        return linkSwappedInNote(path);
    switch (Platform::linkRisk(path)) {
    case Platform::LinkRisk::Dangling: return danglingLinkNote(path);
    case Platform::LinkRisk::OtherUsersLink: return otherUsersLinkNote(path);
    case Platform::LinkRisk::None: break;
    }
    return {};
}

bool TabSet::saveActiveTo(const QString &path)
{
    Tab &tab = m_state.tabs[activePosition()];
    if (const QString refusal = linkRefusal(path, tab); !refusal.isEmpty()) {
        say(refusal);
        return false;
    }
    if (tab.disk.isOf(path) && tab.disk.changedOnDisk()) {
        switch (m_prompts.askYesNoCancel(outsideChangeOnSaveQuestion(path))) {
        case Prompts::Answer::Yes:
            break;
        case Prompts::Answer::No:
        case Prompts::Answer::NoForAll: // not offered here
            reloadActive();
            return false;
        case Prompts::Answer::Cancel:
            return false;
        }
    }
    const ReplacedCharacters replaced = saveDocument(m_edit, path, tab.format, tab.disk);
    if (replaced.count > 0)
        say(replacedOnSaveNote(path, replaced.count, replaced.firstLine, tab.format.isWindows1250() ? 1250 : 852));
    recordFile(path);
    return true;
}

// The file's version from the disk in place of the active tab's text, saved, as an open reads it.
void TabSet::reloadActive()
{
    const int position = activePosition();
    Tab &tab = m_state.tabs[position];
    tab.format = loadDocument(m_edit, tab.fileName, &tab.disk);
    savedActive(position);
}

void TabSet::checkOutsideChanges()
{
    // Asking deactivates the window and activates it again.
    if (m_checkingOutside)
        return;
    m_checkingOutside = true;
    const auto done = qScopeGuard([this] { m_checkingOutside = false; });
    for (int position = 0; position < m_tabs.count(); ++position) {
        Tab &tab = m_state.tabs[position];
        if (!tab.disk.isOf(tab.fileName) || !tab.disk.changedOnDisk() || tab.disk.toldOf())
            continue;
        tab.disk.toldChange();
        if (position != m_tabs.tabIndex())
            switchTo(position);
        if (m_prompts.askYesNo(tab.changed ? outsideChangeOverChangesQuestion(tab.fileName)
                                           : outsideChangeQuestion(tab.fileName)))
            reloadActive();
    }
}

// The active tab becomes the document at path, saved: its name, caption and the title follow.
bool TabSet::saveUnder(const QString &path)
{
    const int position = activePosition();
    // Refused before the tab takes the name; a write that fails leaves it named, as it was asked.
    if (const QString refusal = linkRefusal(path, m_state.tabs[position]); !refusal.isEmpty()) {
        say(refusal);
        return false;
    }
    m_state.currentFileName = path;
    m_state.tabs[position].fileName = path;
    m_tabs.setCaption(position, fileNamePart(path));
    const bool saved = saveActiveTo(path);
    applyTitle();
    if (saved)
        savedActive(position);
    return saved;
}

// A titled document is saved under its path and its tab keeps its name, caption and title.
bool TabSet::saveActive()
{
    const bool titled = !m_state.currentFileName.isEmpty();
    const QString path = savePath();
    if (titled) {
        if (!saveActiveTo(path))
            return false;
        savedActive(activePosition());
        return true;
    }
    return !path.isEmpty() && saveUnder(path);
}

void TabSet::save()
{
    saveActive();
}

void TabSet::saveAs()
{
    if (const QString path = m_prompts.saveFile(); !path.isEmpty())
        saveUnder(path);
}

// The compiled program speaks code page 852 like every other (its terminal relays that code page),
// and the compiler counts one byte a character: every document is compiled from a code page 852
// copy, its editor text and undo left as they are. Characters that code page lacks reach the
// program as "_".
void TabSet::writeActiveText(const WriteBytes &write)
{
    // The compiled program speaks code page 852 like every other (its terminal relays that code
    // page), and the compiler counts one byte a character: every document is compiled from a code
    // page 852 copy, its editor text, undo, caret and scroll left as they are.
    // Without a tab (a start-up that stopped early) there is no document to compile.
    activePosition();
    WriteEditorText(m_edit, write);
}

void TabSet::parkActiveCopy(WorkDirectory::Durability durability)
{
    if (const int position = m_tabs.tabIndex();
        position >= 0 && m_state.tabs[position].changed && !m_state.tabs[position].bufferCurrent)
        writeBuffer(position);
    // The other tabs' buffers and the record, written as the tabs changed, go to the disk with it.
    if (durability == WorkDirectory::Durability::Synced)
        m_work.syncToDisk();
}

void TabSet::workDirectoryReplaced()
{
    for (int position = 0; position < m_tabs.count(); ++position)
        m_state.tabs[position].bufferCurrent = false;
    m_recorded.clear();
    recordTabs();
}

bool TabSet::anyModified() const
{
    return std::any_of(m_state.tabs.begin(), m_state.tabs.begin() + m_tabs.count(),
                       [](const Tab &tab) { return tab.changed; });
}

// ---- Closing and quitting --------------------------------------------------------------------

// Renamed rather than copied: a full disk cannot leave a tab holding its neighbour's old text.
// Where the rename fails (the buffer is gone) the old target goes too, so that the tab moved
// there is reported lost instead of showing the closed tab's text.
void TabSet::moveBufferDown(int from)
{
    const auto native = [this](int position) {
        return std::filesystem::path(QFile::encodeName(m_work.bufferPath(position)).toStdString());
    };
    std::error_code failed;
    std::filesystem::rename(native(from), native(from - 1), failed);
    if (failed) {
        std::filesystem::remove(native(from - 1), failed);
        // Its text is in memory alone, if anywhere: memory keeps it until a park writes it again.
        m_state.tabs[from - 1].bufferCurrent = false;
    }
}

QList<int> TabSet::breakpoints(int position) const
{
    return position == m_tabs.tabIndex() ? LineMarkers::breakpointLines(m_edit) : m_state.tabs[position].breakpoints;
}

void TabSet::closeTab()
{
    if (m_tabs.count() == 1) {
        m_edit.clearEditor();
        clearPane();
        m_tabs.setTabIndex(0);
        makeUntitled(0);
    } else {
        const int closed = m_tabs.tabIndex(), count = m_tabs.count();
        // While the buffers move down, the record names no document where they move: a crash in
        // between gives their texts back untitled rather than under a neighbour's name.
        recordTabs(closed);
        m_tabs.deleteTab(closed);
        m_documents.closeUp(closed);
        for (int j = closed; j < count - 1; ++j) {
            m_state.tabs[j] = m_state.tabs[j + 1];
            moveBufferDown(j + 1);
        }
        // The closed tab's own buffer, when it was the last one.
        removeBuffer(count - 1);
        recordTabs();
        m_tabs.setTabIndex(0);
        m_edit.clearEditor();
        clearPane();
        activate();
    }
    m_edit.focus();
}

void TabSet::closeActiveTab()
{
    const int position = activePosition();
    if (!m_state.tabs[position].changed) {
        closeTab();
        return;
    }
    switch (m_prompts.askYesNoCancel(closeQuestion(m_state.tabs[position].fileName))) {
    case Prompts::Answer::Yes: {
        // What the save wrote as "_" is still said once the tab has gone.
        const KeptNotes closing(*this);
        const bool untitled = m_state.currentFileName.isEmpty();
        const QString path = savePath();
        if (path.isEmpty() || !saveActiveTo(path))
            return;
        if (untitled) {
            m_state.currentFileName = path;
            m_state.tabs[position].fileName = path;
        }
        closeTab();
        return;
    }
    case Prompts::Answer::No:
    case Prompts::Answer::NoForAll: // not offered for one tab
        closeTab();
        return;
    case Prompts::Answer::Cancel:
        return;
    }
}

bool TabSet::closeQuery()
{
    // A quit cancelled later leaves every save's note seen.
    const KeptNotes quitting(*this);
    for (int k = 0; k < m_tabs.count(); ++k) {
        if (!m_state.tabs[k].changed)
            continue;
        // Shown before it is asked about, switched to as the user would (also when it is already
        // active), so that two untitled tabs' questions are told apart by what the editor shows.
        // One that cannot be shown is said in the error box and asked about all the same, so
        // that a work directory gone cannot keep the window from closing.
        const bool shown = runGuarded(m_prompts, [&] { switchTo(k); });
        // Its text lost with its buffer on the way, it holds no change any more.
        if (!m_state.tabs[k].changed)
            continue;
        // "Nie dla wszystkich" while a changed tab is still to come, where it means more than No.
        const bool moreToAsk = std::any_of(m_state.tabs.begin() + k + 1, m_state.tabs.begin() + m_tabs.count(),
                                           [](const Tab &tab) { return tab.changed; });
        const QString question = quitQuestion(m_state.tabs[k].fileName);
        switch (moreToAsk ? m_prompts.askYesNoForAllCancel(question) : m_prompts.askYesNoCancel(question)) {
        case Prompts::Answer::Yes:
            // Saved as "Zapisz" saves it, so that a quit cancelled later does not ask about it
            // again. Not shown, its text is not in the editor to be saved; a cancelled save dialog
            // cancels the quit too: a later No must not discard the text that the user has just
            // asked to save.
            if (!shown || !saveActive())
                return false;
            break;
        case Prompts::Answer::No:
            break;
        case Prompts::Answer::NoForAll:
            return true;
        case Prompts::Answer::Cancel:
            return false;
        }
    }
    return true;
}
