// SPDX-License-Identifier: GPL-3.0-or-later
// Find next, replace and replace all on the editor's text, as the find bar carries them out.
#pragma once

#include "editor/TextSearch.h"

#include <QString>

class Editor;

enum class FindOutcome { Found, Wrapped, NotFound };

// Selects the first match after the selection (after the caret when nothing is selected),
// going on from the start of the text when there is none before the end.
FindOutcome findNextInEditor(Editor &edit, const QString &term, SearchOptions options);

struct ReplaceOutcome {
    bool replaced = false;
    FindOutcome next = FindOutcome::NotFound;
};
// Replaces the selection when it is exactly a match, then selects the next match after it.
ReplaceOutcome replaceAndFindNext(Editor &edit, const QString &term, const QString &replacement,
                                  SearchOptions options);

// Replaces every match in the text, or only those inside the selection, as one undo step, and
// returns how many. A replaced selection stays selected, grown or shrunk with its text.
int replaceAllInEditor(Editor &edit, const QString &term, const QString &replacement, SearchOptions options,
                       bool inSelection);
