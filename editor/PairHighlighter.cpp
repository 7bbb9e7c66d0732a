// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PairHighlighter.h"

#include "editor/Editor.h"
#include "editor/PascalPairs.h"
#include "editor/WidgetLines.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace {

// Gives the message parameters fixed integer types, so that ints, constants and a plain 0 all
// reach the same overload of SendScintilla, which also has overloads taking pointers.
long send(QsciScintilla *sci, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return sci->SendScintilla(message, wParam, lParam);
}

} // namespace

int PairHighlighter::matchedIndicator()
{
    return QsciScintillaBase::INDIC_CONTAINER;
}

// Differs from matchedIndicator() so that show() can read, clear and fill either mark without
// touching the other.
int PairHighlighter::openIndicator()
{
    return QsciScintillaBase::INDIC_CONTAINER + 1;
}

PairHighlighter::PairHighlighter(Editor &edit) : QObject(&edit), m_edit(edit)
{
    QsciScintilla *sci = edit.widget();
    // Scintilla takes colours as blue, green, red from the high byte down, so 0x0000FF below is
    // red. Drawing under the text keeps the characters readable through the fill.
    const auto style = [sci](int indicator, long bgr, int fillAlpha) {
        send(sci, QsciScintillaBase::SCI_INDICSETSTYLE, indicator, QsciScintillaBase::INDIC_STRAIGHTBOX);
        send(sci, QsciScintillaBase::SCI_INDICSETFORE, indicator, bgr);
        send(sci, QsciScintillaBase::SCI_INDICSETALPHA, indicator, fillAlpha);
        send(sci, QsciScintillaBase::SCI_INDICSETOUTLINEALPHA, indicator, 255);
        send(sci, QsciScintillaBase::SCI_INDICSETUNDER, indicator, 1);
    };
    style(matchedIndicator(), 0xFFFFFF, 70);
    style(openIndicator(), 0x0000FF, 160);
    // A caret move counts as a selection update, while scrolling alone changes neither flag and
    // costs no new search.
    connect(sci, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & (QsciScintillaBase::SC_UPDATE_CONTENT | QsciScintillaBase::SC_UPDATE_SELECTION))
            show();
    });
}

std::optional<PairMatch> PairHighlighter::matchAtCaret() const
{
    QsciScintilla *sci = m_edit.widget();
    const long caret = send(sci, QsciScintillaBase::SCI_GETCURRENTPOS);
    const long line = send(sci, QsciScintillaBase::SCI_LINEFROMPOSITION, caret);
    const WidgetLines lines(sci);
    // The states of the lines up to the caret's are the highlighter's.
    lines.styleThrough(int(line));
    // The column is a byte offset within the line: a caret at 120 in a line starting at 100 gives
    // 20.
    return matchPairAt(lines, int(line), int(caret - send(sci, QsciScintillaBase::SCI_POSITIONFROMLINE, line)));
}

namespace {

// The runs of the text that carry the indicator, as start and length.
QList<std::pair<long, long>> runsOf(QsciScintilla *sci, int indicator)
{
    QList<std::pair<long, long>> runs;
    const long length = send(sci, QsciScintillaBase::SCI_GETLENGTH);
    for (long position = 0; position < length;) {
        // The end found is that of a marked run or of the gap between two. With bytes 4 to 8
        // marked in a text of 20, the walk goes 0, 4, 9, 20 and keeps {4, 5}. An end that makes no
        // progress stops the loop.
        const long end = send(sci, QsciScintillaBase::SCI_INDICATOREND, indicator, position);
        if (end <= position)
            break;
        if (send(sci, QsciScintillaBase::SCI_INDICATORVALUEAT, indicator, position) != 0)
            runs.append({position, end - position});
        position = end;
    }
    return runs;
}

} // namespace

// The marks are read from the document shown, which may carry the ones it had when it was taken
// away; they change only when they differ, since each change repaints the text it spans.
void PairHighlighter::show()
{
    QsciScintilla *sci = m_edit.widget();
    QList<std::pair<long, long>> matched, open;
    // With text selected both lists stay empty, so the loop below clears whatever marks are shown.
    if (send(sci, QsciScintillaBase::SCI_GETSELECTIONEMPTY) != 0) {
        if (const std::optional<PairMatch> match = matchAtCaret()) {
            const auto at = [sci](const PairEnd &end) {
                return std::pair<long, long>(send(sci, QsciScintillaBase::SCI_POSITIONFROMLINE, end.line) + end.start,
                                             end.length);
            };
            (match->other ? matched : open).append(at(match->here));
            if (match->other)
                matched.append(at(*match->other));
            // The caret may stand at the later end, but runsOf() lists runs in ascending order.
            // For "()" at 10, {10, 1} and {11, 1} become {10, 2}; left apart, they would never
            // equal the run read back and would be redrawn at every update.
            std::sort(matched.begin(), matched.end());
            // Ends that touch, as in "()", make one run.
            if (matched.size() == 2 && matched[0].first + matched[0].second == matched[1].first)
                matched = {{matched[0].first, matched[0].second + matched[1].second}};
        }
    }
    for (const auto &[indicator, wanted] : {std::pair(matchedIndicator(), matched), std::pair(openIndicator(), open)}) {
        const QList<std::pair<long, long>> shown = runsOf(sci, indicator);
        if (shown == wanted)
            continue;
        // Clearing and filling act on the current indicator, so it is chosen first. Old runs go
        // before new ones are filled, since the two may overlap.
        send(sci, QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
        for (const auto &[position, length] : shown)
            send(sci, QsciScintillaBase::SCI_INDICATORCLEARRANGE, position, length);
        for (const auto &[position, length] : wanted)
            send(sci, QsciScintillaBase::SCI_INDICATORFILLRANGE, position, length);
    }
}

void PairHighlighter::jumpToOtherEnd()
{
    const std::optional<PairMatch> match = matchAtCaret();
    if (!match || !match->other)
        return;
    QsciScintilla *sci = m_edit.widget();
    send(sci, QsciScintillaBase::SCI_GOTOPOS,
         send(sci, QsciScintillaBase::SCI_POSITIONFROMLINE, match->other->line) + match->other->start);
    // Makes the new column the one that moving up and down aims for, instead of the column held
    // before the jump.
    send(sci, QsciScintillaBase::SCI_CHOOSECARETX);
}
