// SPDX-License-Identifier: GPL-3.0-or-later
// The document tab set: up to 50 documents in the tabs of one strip, sharing one editor. The
// active tab's document is in the editor; every other tab's text is parked in its buffer file
// "<work>/<position>.pas", and its document, with its undo history, caret, selection and scroll,
// is kept in memory (DocumentCache) unless the memory budget let it go. Opening, new, save, save as, closing and the quit prompts are built
// from parking and activating. The work directory's tab record follows every change of the tabs,
// so that a later start can restore them, names and order included, after a crash; the strip
// shows each tab's changed mark and its document's full path with it.
#pragma once

#include "documents/DocumentCache.h"
#include "documents/DocumentState.h"
#include "editor/EditorTextPaths.h"
#include "workdir/TabRecord.h"
#include "workdir/WorkDirectory.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Editor;
class OutputPane;
class Prompts;
class QWidget;
class TabStrip;

class TabSet {
public:
    // `window` shows the title. Everything given must outlive the tab set.
    TabSet(DocumentState &state, Editor &edit, TabStrip &tabs, OutputPane &memo, const WorkDirectory &work,
           Prompts &prompts, QWidget &window);

    // Told the path of every document opened or saved, once it is.
    void setFileRecorder(std::function<void(const QString &)> recorder) { m_recordFile = std::move(recorder); }

    // While one lives, what the tab set says in the output pane stays there through the parks of
    // the files opened after it, so that the notes of every file of one opening are seen at its
    // end. One made while another lives joins it.
    class KeptNotes {
    public:
        explicit KeptNotes(TabSet &tabs);
        ~KeptNotes();
        KeptNotes(const KeptNotes &) = delete;
        KeptNotes &operator=(const KeptNotes &) = delete;

    private:
        TabSet &m_tabs;
    };

    // The selected tab's text to its buffer file unless the buffer holds it already, and its
    // document into the memory kept for the tabs (when a tab is selected); then the editor shows
    // an empty document and the output pane is emptied (but for the notes kept). A buffer that
    // cannot be written throws with the editor unchanged.
    void park();
    // The selected tab becomes the document in the editor: its path; its document as it was parked
    // when memory kept it, else its buffer file when it has one; the title. A tab whose buffer
    // has gone (someone removed it) throws "Cannot open file …" and is left untitled and empty,
    // so that a Save cannot write nothing over its file.
    void activate();
    // The bytes of documents that memory keeps before the least recently used tabs are kept on
    // disk only; by default DocumentBudget::defaultBytes.
    void setDocumentBudget(qint64 bytes);
    // Whether memory keeps the document of the tab at the position.
    bool keepsDocument(int position) const { return m_documents.holds(position); }
    // The user changed the text of the active tab (undo and redo too): it is changed unless the
    // change went back to the saved text. Text typed while there is no tab at all (a
    // start-up that stopped early) gets an untitled tab of its own, so that it is not dropped.
    void markActiveChanged();

    // The file in a new tab at the end, made active. A file that cannot be read throws and leaves
    // no tab for it: the tab that was active comes back.
    void openInNewTab(const QString &path);
    // A tab of a session that ended without saving, in a new tab at the end, made active: the
    // text of `file` (a buffer in `format`, or a document whose bytes tell its format) as the
    // document documentPath (empty: untitled), marked changed or not. Returns false, opening
    // nothing, when the strip holds 50 tabs; a file that cannot be read throws as openInNewTab.
    bool openRecovered(const QString &file, const QString &documentPath, const std::optional<DiskFormat> &format,
                       bool changed);
    // Each path in turn: a file already open in a tab (the same file, by canonical path or another
    // hard link) makes that tab active, any other opens in a new tab. Once the strip holds 50
    // tabs, the paths that would need another are not opened, and the output pane says which.
    void openFiles(const QStringList &paths);
    void openFromDialog();
    // The arguments' bytes as the process received them. 1 to 49 arguments: each that names an
    // existing file is opened as openFiles opens it; an argument whose bytes no path of the
    // program can name (not valid in the file-name encoding) is said in the output pane instead.
    // Otherwise, or when none opened, one untitled tab.
    void openCommandLine(const QList<QByteArray> &arguments);

    // A new untitled tab at the end, made active; with 50 tabs the output pane says why not.
    void newDocument();
    // To the document's path, or to one chosen in the save dialog for an untitled document; the
    // text, its undo and redo, the caret, selection and scroll stay, and the text becomes the
    // saved one. Characters written as "_" are said in the output pane.
    void save();
    // Always to a path chosen in the save dialog, as save leaves the editor. Said as save says it.
    void saveAs();
    // The active document's text in code page 852 handed to write, for the compiler's input, from a
    // converted copy: the editor's text, undo, caret, selection and scroll stay as they were.
    void writeActiveText(const WriteBytes &write);
    // The active tab's text to its buffer file when it has unsaved changes that the buffer lacks,
    // the editor, its undo, its caret and every changed flag left as they are; Synced puts the
    // whole work directory on the disk as well.
    void parkActiveCopy(WorkDirectory::Durability durability);
    bool anyModified() const;
    // The work directory was made again, empty: the tab record is written anew, and each tab's
    // text goes to a buffer at its next park (the active tab's at parkActiveCopy). A tab that
    // memory no longer kept had its text in the directory that went.
    void workDirectoryReplaced();
    // The breakpoints of the tab at position: the editor's for the active tab, those kept with it
    // for the others.
    QList<int> breakpoints(int position) const;

    // Removes the active tab without asking; the tabs after it move down and tab 0 becomes active.
    // The only tab becomes an empty untitled one instead.
    void closeTab();
    // Asks whether to save a changed tab first.
    void closeActiveTab();
    // Asks about every changed tab in turn, each shown first, offering "Nie dla wszystkich" while
    // another is still to come; a tab saved on the way is saved as save() saves it. Returns
    // whether the window may close.
    bool closeQuery();
    // For each tab whose file another program changed since the tab read or saved it, and not
    // asked about yet: switches to it and asks whether to read the file again (which loses the
    // tab's unsaved changes).
    void checkOutsideChanges();

private:
    // Throws Error when no tab is active: a start-up that stopped early left none.
    void requireActiveTab() const;
    int activePosition() const;
    void applyTitle();
    void say(const QString &note);
    void clearPane();
    // The active document's path; for an untitled one, a path chosen in the save dialog (empty
    // when it was cancelled).
    QString savePath();
    // What save() does; false when nothing was saved (the save dialog cancelled, a save refused).
    bool saveActive();
    // The editor's text saved as the active tab's document at path; what went to the file as "_" is
    // said once, now, and the path is recorded as a file saved. It leaves the tab's changed flag,
    // name and buffer, the caption, the title and the tab record as they are: a caller that keeps
    // the tab marks it saved itself (savedActive). Returns false, saving nothing, for a link a save
    // must not follow (said in the output pane), and when another program changed the file since
    // the tab read or saved it and the user does not say to save over it (No reads the file's
    // version into the tab).
    bool saveActiveTo(const QString &path);
    QString linkRefusal(const QString &path, const Tab &tab) const;
    void reloadActive();
    int tabHolding(const QString &path) const;
    bool openFile(const QString &path);
    void openTab(const QString &file, const QString &documentPath, const std::optional<DiskFormat> &format,
                 bool changed);
    void recordFile(const QString &path) const;
    // The active tab saved as the document at path (Save As); false when nothing was saved.
    bool saveUnder(const QString &path);
    void switchTo(int position);
    void moveBufferDown(int from);
    void makeUntitled(int position);
    void removeBuffer(int position);
    void writeBuffer(int position);
    void savedActive(int position);
    // Every tab's changed mark and tooltip on the strip.
    void showTabStates();
    // Shows every tab's state (showTabStates) and writes the tab record when it changed; the tabs
    // from `namedBelow` on are recorded untitled, changed and of the format their buffer tells,
    // while their buffers move.
    void recordTabs(int namedBelow = maxTabs);

    DocumentState &m_state;
    Editor &m_edit;
    TabStrip &m_tabs;
    OutputPane &m_memo;
    const WorkDirectory &m_work;
    Prompts &m_prompts;
    QWidget &m_window;
    std::function<void(const QString &)> m_recordFile;
    // What was said while KeptNotes live, and how many live.
    QStringList m_keptNotes;
    int m_keepingNotes = 0;
    bool m_checkingOutside = false;
    // The tab record as last written.
    QList<TabRecordEntry> m_recorded;
    // The documents of the tabs not shown.
    DocumentCache m_documents;
};
