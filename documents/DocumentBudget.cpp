// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/DocumentBudget.h"

#include <algorithm>
#include <vector>

// Sorting by use puts the oldest first. With a budget of 100, 30 shown and 50 and 40 kept, the
// total of 120 loses the older 50 and stops at 70.
QList<int> DocumentBudget::fit(qint64 shownBytes, const std::function<bool(int)> &mayGo)
{
    std::vector<std::pair<quint64, int>> byUse;
    for (const auto &[kept, entry] : m_kept)
        byUse.push_back({entry.used, kept});
    std::sort(byUse.begin(), byUse.end());
    QList<int> going;
    qint64 total = keptBytes() + shownBytes;
    // Walks the sorted copy, so erasing from m_kept is harmless.
    for (const auto &[used, kept] : byUse) {
        if (total <= m_bytes)
            break;
        if (!mayGo(kept))
            continue;
        total -= m_kept.at(kept).bytes;
        m_kept.erase(kept);
        going << kept;
    }
    return going;
}

// Built as a new map: closing 1 of 0, 1, 2 keeps 0 and turns 2 into 1.
void DocumentBudget::closeUp(int closed)
{
    std::map<int, Kept> moved;
    for (const auto &[position, entry] : m_kept)
        if (position != closed)
            moved[position > closed ? position - 1 : position] = entry;
    m_kept = std::move(moved);
}

qint64 DocumentBudget::keptBytes() const
{
    qint64 total = 0;
    for (const auto &[position, entry] : m_kept)
        total += entry.bytes;
    return total;
}
