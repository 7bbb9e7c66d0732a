// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditorFind.h"

#include "editor/Editor.h"

// Carries out find and replace as steps on the editor's selection: each function reads the
// selection and the Unicode text, searches, and leaves its result as the new selection. Replacing
// one match ends in a find, so repeated calls walk through the text.
FindOutcome findNextInEditor(Editor &edit, const QString &term, SearchOptions options)
{
    const TextMatch selection = edit.selectionInText();
    // Starting at the selection's end keeps a match just found from being found again.
    const auto next = findNext(edit.unicodeText(), term, options, selection.start + selection.length);
    if (!next)
        return FindOutcome::NotFound;
    edit.selectInText(next->match);
    return next->wrapped ? FindOutcome::Wrapped : FindOutcome::Found;
}

ReplaceOutcome replaceAndFindNext(Editor &edit, const QString &term, const QString &replacement,
                                  SearchOptions options)
{
    ReplaceOutcome outcome;
    const TextMatch selection = edit.selectionInText();
    // A selection that is no match stays unreplaced, and the call only finds.
    if (selection.length > 0 && isMatchAt(edit.unicodeText(), term, options, selection.start, selection.length)) {
        edit.replaceInText({selection}, replacement);
        // On after the replacement, wherever in the match the caret stood.
        edit.selectInText({selection.start + replacement.size(), 0});
        outcome.replaced = true;
    }
    outcome.next = findNextInEditor(edit, term, options);
    return outcome;
}

int replaceAllInEditor(Editor &edit, const QString &term, const QString &replacement, SearchOptions options,
                       bool inSelection)
{
    const TextMatch selection = edit.selectionInText();
    const qsizetype from = inSelection ? selection.start : 0;
    const qsizetype to = inSelection ? selection.start + selection.length : -1;
    const QList<TextMatch> matches = findAll(edit.unicodeText(), term, options, from, to);
    edit.replaceInText(matches, replacement);
    // Ten selected characters with two matches of a 3-character term, replaced by 5 characters,
    // become 10 + 2 * (5 - 3) = 14.
    if (inSelection && !matches.isEmpty())
        edit.selectInText({selection.start,
                           selection.length + matches.size() * (replacement.size() - term.size())});
    return int(matches.size());
}
