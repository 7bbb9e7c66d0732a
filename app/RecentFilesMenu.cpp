// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RecentFilesMenu.h"

#include <QFileInfo>
#include <QMenu>

// Rebuilds the menu on each call, so the greying reflects the files as they are at that moment.
void fillRecentFilesMenu(QMenu &menu, const QStringList &paths, const std::function<void(const QString &)> &open)
{
    menu.clear();
    for (const QString &path : paths) {
        QAction *item = menu.addAction(path);
        item->setEnabled(QFileInfo(path).isFile());
        // Captured by copy, as the item is chosen after this call returns.
        QObject::connect(item, &QAction::triggered, &menu, [open, path] { open(path); });
    }
    menu.setEnabled(!paths.isEmpty());
}
