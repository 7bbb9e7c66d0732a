// SPDX-License-Identifier: GPL-3.0-or-later
// Which tabs' documents stay in memory: those used last, as long as they and the shown one fit a
// budget of bytes; the others are kept on disk only.
#pragma once

#include <QList>
#include <QtGlobal>

#include <functional>
#include <map>

class DocumentBudget {
public:
    // 256 MiB of documents.
    static constexpr qint64 defaultBytes = qint64(256) << 20;

    explicit DocumentBudget(qint64 bytes = defaultBytes) : m_bytes(bytes) {}
    void setBytes(qint64 bytes) { m_bytes = bytes; }

    // The tab's document is kept, `bytes` large, as the one used last.
    void keep(int position, qint64 bytes) { m_kept[position] = {bytes, ++m_uses}; }
    // The positions whose documents are to go, least recently used first, so that those kept and
    // the shown one (`shownBytes`) fit the budget; only positions that `mayGo` allows are given,
    // and the budget is left exceeded when they are not enough. The positions given are no longer
    // kept.
    QList<int> fit(qint64 shownBytes, const std::function<bool(int)> &mayGo);
    void forget(int position) { m_kept.erase(position); }
    bool holds(int position) const { return m_kept.count(position) > 0; }
    // The tab at `closed` has gone: what it kept goes, and the positions after it move down one.
    void closeUp(int closed);
    qint64 keptBytes() const;

private:
    struct Kept {
        qint64 bytes;
        quint64 used;
    };
    qint64 m_bytes;
    std::map<int, Kept> m_kept;
    quint64 m_uses = 0;
};
