// SPDX-License-Identifier: GPL-3.0-or-later
// The "Ostatnie pliki" menu under "Plik": the recently opened or saved paths, most recent first.
#pragma once

#include <QStringList>

#include <functional>

class QMenu;

// Fills the menu with one item a path, greyed out for a path that is no longer a file; the menu
// itself is greyed out while there is none. Choosing an item calls open with its path.
void fillRecentFilesMenu(QMenu &menu, const QStringList &paths, const std::function<void(const QString &)> &open);
