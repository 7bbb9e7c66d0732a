#include "documents/SessionRecovery.h"

#include "app/Prompts.h"
#include "compiler/OrphanWorkDirectories.h"
#include "compiler/WorkDirectory.h"
#include "documents/TabSet.h"
#include "platform/Platform.h"

QString recoveryQuestion()
{
    return QStringLiteral("Przywrócić niezapisane karty z poprzedniej sesji?");
}

void offerRecovery(TabSet &tabs, Prompts &prompts, const QString &programFolder, const WorkDirectory &work)
{
    const QStringList orphans = findOrphanWorkDirectories(programFolder, work.exists() ? work.path() : QString());
    if (orphans.isEmpty())
        return;
    const bool restore = prompts.askYesNo(recoveryQuestion());
    for (const QString &orphan : orphans) {
        bool complete = true;
        if (restore) {
            for (const QString &buffer : tabBufferFiles(orphan)) {
                complete = tabs.openRecovered(buffer);
                if (!complete)
                    break;
            }
        }
        if (complete)
            Platform::removeDirectoryTree(orphan);
    }
}

void endSessionAbruptly(const TabSet &tabs, WorkDirectory &work) noexcept
{
    // Nobody is there to be told about a failed write any more: the text parked before stays.
    try {
        tabs.parkActiveCopy();
    } catch (...) {
    }
    if (tabs.anyModified())
        work.keep();
    else
        work.remove();
}
