// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/UnitUsers.h"

#include "base/DocumentName.h"
#include "documents/OpenTabCopies.h"
#include "editor/SourceHead.h"
#include "workdir/WorkDirectory.h"

#include <QFile>

// Walks the tab positions below both tabCount and maxTabs, reads the buffer file of each one but
// the active, and compares the unit name with the names its uses clause yields.
QStringList programTabsUsing(const DocumentState &state, int tabCount, int activePosition, const WorkDirectory &work,
                             const QByteArray &unitName)
{
    QStringList programs;
    for (int position = 0; position < tabCount && position < maxTabs; ++position) {
        if (position == activePosition)
            continue;
        const Tab &tab = state.tabs[position];
        QFile buffer(work.bufferPath(position));
        // A tab whose buffer cannot be opened is left out of the result without an error.
        if (!buffer.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &used : usedUnitsOf(compileTextOfBuffer(buffer.readAll(), tab.format)))
            if (used.compare(unitName, Qt::CaseInsensitive) == 0) {
                programs << documentShownName(tab.fileName);
                // One match settles it; going on could list the program twice.
                break;
            }
    }
    return programs;
}
