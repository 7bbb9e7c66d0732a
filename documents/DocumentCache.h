// SPDX-License-Identifier: GPL-3.0-or-later
// The documents of the tabs that are not shown, each with its undo history and where the view
// stood in it, kept in memory within a budget (DocumentBudget): past it the least recently used
// go, and their tabs are kept on disk only, in their buffer files.
#pragma once

#include "documents/DocumentBudget.h"
#include "editor/EditorDocument.h"

#include <functional>
#include <map>
#include <optional>

class DocumentCache {
public:
    // A document goes only when `onDisk` says its tab's text lies in its buffer file.
    explicit DocumentCache(std::function<bool(int position)> onDisk) : m_onDisk(std::move(onDisk)) {}

    // Lets go of documents at once when those kept and the shown one (`shownBytes`) exceed it.
    void setBudget(qint64 bytes, qint64 shownBytes);
    // Keeps the tab's document, then lets go of the least recently used ones while all kept and
    // the shown one exceed the budget.
    void keep(int position, EditorDocument document, qint64 shownBytes);
    // The tab's document, no longer kept; none when it is not kept.
    std::optional<EditorDocument> take(int position);
    void drop(int position);
    bool holds(int position) const { return m_documents.count(position) > 0; }
    // The tab at `closed` has gone: its document goes, and those after it move down one.
    void closeUp(int closed);

private:
    void fit(qint64 shownBytes);

    std::function<bool(int)> m_onDisk;
    DocumentBudget m_budget;
    std::map<int, EditorDocument> m_documents;
};
