#include "editor/PairHighlighter.h"

#include "editor/Editor.h"
#include "editor/PascalPairs.h"
#include "editor/WidgetLines.h"

#include <Qsci/qsciscintilla.h>

namespace {

long send(QsciScintilla *sci, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return sci->SendScintilla(message, wParam, lParam);
}

} // namespace

int PairHighlighter::matchedIndicator()
{
    return QsciScintillaBase::INDIC_CONTAINER;
}

int PairHighlighter::openIndicator()
{
    return QsciScintillaBase::INDIC_CONTAINER + 1;
}

PairHighlighter::PairHighlighter(Editor &edit) : QObject(&edit), m_edit(edit)
{
    QsciScintilla *sci = edit.widget();
    const auto style = [sci](int indicator, long bgr, int fillAlpha) {
        send(sci, QsciScintillaBase::SCI_INDICSETSTYLE, indicator, QsciScintillaBase::INDIC_STRAIGHTBOX);
        send(sci, QsciScintillaBase::SCI_INDICSETFORE, indicator, bgr);
        send(sci, QsciScintillaBase::SCI_INDICSETALPHA, indicator, fillAlpha);
        send(sci, QsciScintillaBase::SCI_INDICSETOUTLINEALPHA, indicator, 255);
        send(sci, QsciScintillaBase::SCI_INDICSETUNDER, indicator, 1);
    };
    style(matchedIndicator(), 0xFFFFFF, 70);
    style(openIndicator(), 0x0000FF, 160);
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
    return matchPairAt(lines, int(line), int(caret - send(sci, QsciScintillaBase::SCI_POSITIONFROMLINE, line)));
}

// All of the text: a document shown again may carry the marks it had when it was taken away.
void PairHighlighter::clear()
{
    QsciScintilla *sci = m_edit.widget();
    const long length = send(sci, QsciScintillaBase::SCI_GETLENGTH);
    for (int indicator : {matchedIndicator(), openIndicator()}) {
        send(sci, QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
        send(sci, QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0, length);
    }
}

// Only a caret with nothing selected marks anything.
void PairHighlighter::show()
{
    clear();
    QsciScintilla *sci = m_edit.widget();
    if (send(sci, QsciScintillaBase::SCI_GETSELECTIONEMPTY) == 0)
        return;
    const std::optional<PairMatch> match = matchAtCaret();
    if (!match)
        return;
    const auto mark = [sci](const PairEnd &end, int indicator) {
        const long position = send(sci, QsciScintillaBase::SCI_POSITIONFROMLINE, end.line) + end.start;
        send(sci, QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
        send(sci, QsciScintillaBase::SCI_INDICATORFILLRANGE, position, end.length);
    };
    mark(match->here, match->other ? matchedIndicator() : openIndicator());
    if (match->other)
        mark(*match->other, matchedIndicator());
}

void PairHighlighter::jumpToOtherEnd()
{
    const std::optional<PairMatch> match = matchAtCaret();
    if (!match || !match->other)
        return;
    QsciScintilla *sci = m_edit.widget();
    send(sci, QsciScintillaBase::SCI_GOTOPOS,
         send(sci, QsciScintillaBase::SCI_POSITIONFROMLINE, match->other->line) + match->other->start);
    send(sci, QsciScintillaBase::SCI_CHOOSECARETX);
}
