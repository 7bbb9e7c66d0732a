// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/SessionRecovery.h"

#include "base/Error.h"
#include "base/Prompts.h"
#include "documents/TabSet.h"
#include "platform/Platform.h"
#include "workdir/OrphanWorkDirectories.h"
#include "workdir/TabRecord.h"
#include "workdir/WorkDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// Removes an orphan. One that cannot be removed is renamed out of the orphans' name, so that later
// starts pass it by, and the pane says so once.
void removeOrphan(const OrphanWorkDirectory &orphan, QStringList &notes)
{
    Platform::removeDirectoryTree(orphan.path);
    const QFileInfo left(orphan.path);
    if (!left.exists() && !left.isSymLink())
        return;
    const QString kept = orphan.path + QStringLiteral("-nieusuniety");
    if (QDir().rename(orphan.path, kept))
        notes << QStringLiteral("Nie można usunąć katalogu %1 z poprzedniej sesji: zostaje jako %2 i nie będzie już "
                                "proponowany.")
                     .arg(orphan.path, kept);
    else
        notes << QStringLiteral("Nie można usunąć katalogu %1 z poprzedniej sesji.").arg(orphan.path);
}

// Lets an orphan keep only the tabs that were not restored.
void keepOnly(const OrphanWorkDirectory &orphan, const QList<LostTab> &left)
{
    if (left.size() == orphan.tabs.size())
        return;
    QSet<int> kept;
    QList<TabRecordEntry> entries;
    for (const LostTab &tab : left) {
        kept.insert(tab.position);
        entries.append({tab.position, tab.path, tab.format, tab.changed});
    }
    if (orphan.hasTabRecord)
        Platform::replaceFile(WorkDirectory::tabRecordPath(orphan.path), tabRecordText(entries), true);
    // Also when the record could not be replaced: a taken buffer must not be offered again.
    for (const LostTab &tab : orphan.tabs)
        if (!kept.contains(tab.position) && !tab.buffer.isEmpty())
            QFile::remove(tab.buffer);
}

// Opens one lost tab; false when the strip is full and nothing was opened. A tab with nothing to
// restore (untitled, its text never parked) counts as restored.
bool restoreTab(TabSet &tabs, const LostTab &tab, QStringList &notes)
{
    if (tab.changed && !tab.buffer.isEmpty())
        return tabs.openRecovered(tab.buffer, tab.path, tab.format, true);
    if (tab.path.isEmpty())
        return true;
    if (!QFileInfo(tab.path).isFile()) {
        notes << QStringLiteral("Nie przywrócono karty %1: tego pliku już nie ma.").arg(tab.path);
        return true;
    }
    return tabs.openRecovered(tab.path, tab.path, std::nullopt, false);
}

} // namespace

QString recoveryQuestion()
{
    return QStringLiteral("Przywrócić niezapisane karty z poprzedniej sesji?");
}

QStringList offerRecovery(TabSet &tabs, Prompts &prompts, const QString &programFolder, const WorkDirectory &work)
{
    std::vector<OrphanWorkDirectory> orphans =
        findOrphanWorkDirectories(programFolder, work.exists() ? work.path() : QString());
    QStringList notes;
    std::vector<const OrphanWorkDirectory *> offered;
    for (const OrphanWorkDirectory &orphan : orphans) {
        if (orphan.holdsUnsavedText())
            offered.push_back(&orphan);
        else
            removeOrphan(orphan, notes);
    }
    if (offered.empty())
        return notes;
    if (!prompts.askYesNo(recoveryQuestion())) {
        for (const OrphanWorkDirectory *orphan : offered)
            removeOrphan(*orphan, notes);
        return notes;
    }
    std::vector<QList<LostTab>> left(offered.size());
    bool full = false;
    for (size_t i = 0; i < offered.size(); ++i) {
        for (const LostTab &tab : offered[i]->tabs) {
            if (!full) {
                // A tab that cannot be opened stays in its orphan and the rest go on.
                try {
                    full = !restoreTab(tabs, tab, notes);
                    if (!full)
                        continue;
                } catch (const Error &error) {
                    notes << QStringLiteral("Nie przywrócono karty: %1").arg(error.text());
                }
            }
            left[i].append(tab);
        }
    }
    // Before any orphan loses a text, this instance's work directory holds it, on the disk.
    tabs.parkActiveCopy(WorkDirectory::Durability::Synced);
    for (size_t i = 0; i < offered.size(); ++i) {
        if (left[i].isEmpty())
            removeOrphan(*offered[i], notes);
        else
            keepOnly(*offered[i], left[i]);
    }
    return notes;
}

void endSessionAbruptly(TabSet &tabs, WorkDirectory &work) noexcept
{
    // Nobody is there to be told about a failed write any more: the text parked before stays.
    try {
        tabs.parkActiveCopy(WorkDirectory::Durability::Synced);
    } catch (...) {
    }
    if (tabs.anyModified())
        work.keep();
    else
        work.remove();
}
