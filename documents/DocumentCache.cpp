// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/DocumentCache.h"

void DocumentCache::setBudget(qint64 bytes, qint64 shownBytes)
{
    m_budget.setBytes(bytes);
    fit(shownBytes);
}

// The size is read before the document is moved away. The budget and m_documents must hold the
// same positions, so each change here is made to both.
void DocumentCache::keep(int position, EditorDocument document, qint64 shownBytes)
{
    m_budget.keep(position, document.memoryBytes());
    m_documents.insert_or_assign(position, std::move(document));
    fit(shownBytes);
}

// The budget has already forgotten the positions it returns; m_onDisk decides which may go.
void DocumentCache::fit(qint64 shownBytes)
{
    for (int going : m_budget.fit(shownBytes, m_onDisk))
        m_documents.erase(going);
}

// The document moves out to the caller and is no longer counted as kept.
std::optional<EditorDocument> DocumentCache::take(int position)
{
    const auto found = m_documents.find(position);
    if (found == m_documents.end())
        return std::nullopt;
    std::optional<EditorDocument> document(std::move(found->second));
    m_documents.erase(found);
    m_budget.forget(position);
    return document;
}

void DocumentCache::drop(int position)
{
    m_documents.erase(position);
    m_budget.forget(position);
}

// Renumbers exactly as the budget does, moving the documents instead of copying them.
void DocumentCache::closeUp(int closed)
{
    m_documents.erase(closed);
    std::map<int, EditorDocument> moved;
    for (auto &[position, document] : m_documents)
        moved.insert_or_assign(position > closed ? position - 1 : position, std::move(document));
    m_documents = std::move(moved);
    m_budget.closeUp(closed);
}
