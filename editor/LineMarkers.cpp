// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/LineMarkers.h"

#include "editor/Editor.h"

#include <QColor>
#include <Qsci/qsciscintilla.h>

namespace {

// Keeps the debugger's marks as Scintilla markers, with no list of its own beside them: every
// query asks the editor, so the answers follow the text as it is edited. The functions take and
// return 1-based lines and turn them into Scintilla's 0-based ones at each call. The current line
// carries two markers, an arrow for the margin and a background for the text, in a live or a stale
// pair. Kept saves all the marks when it is made and puts them back when it is destroyed, working
// in 0-based lines throughout.
enum Marker : int {
    breakpointMark = 1,
    arrowMark = 2,
    currentBackground = 3,
    staleArrowMark = 4,
    staleBackground = 5,
};

// Some Scintilla messages take a marker's number and others a mask with one bit per marker:
// breakpointMark is number 1 but mask 2, arrowMark number 2 but mask 4.
constexpr int bit(int marker)
{
    return 1 << marker;
}

constexpr int allMarks = bit(breakpointMark) | bit(arrowMark) | bit(currentBackground) | bit(staleArrowMark)
                       | bit(staleBackground);

long send(const Editor &edit, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return edit.widget()->SendScintilla(message, wParam, lParam);
}

// Scintilla wants red in the lowest byte, the reverse of QColor's rgb value: QColor(0, 200, 0)
// gives 200 << 8 = 51200.
long colour(const QColor &color)
{
    return long(color.red() | color.green() << 8 | color.blue() << 16);
}

QList<int> linesWith(const Editor &edit, int marker)
{
    QList<int> lines;
    // The search includes the line it starts from, so each step starts one line further on;
    // otherwise it would find the same line forever. A negative result ends it.
    for (long line = send(edit, QsciScintillaBase::SCI_MARKERNEXT, 0, bit(marker)); line >= 0;
         line = send(edit, QsciScintillaBase::SCI_MARKERNEXT, (unsigned long)line + 1, bit(marker)))
        lines << int(line) + 1;
    return lines;
}

bool validLine(const Editor &edit, int line)
{
    return line >= 1 && line <= edit.lineCount();
}

} // namespace

namespace LineMarkers {

void define(Editor &edit)
{
    QsciScintilla *sci = edit.widget();
    sci->setMarginType(margin, QsciScintilla::SymbolMargin);
    sci->setMarginWidth(margin, 14);
    sci->setMarginSensitivity(margin, true);
    // The two background markers are left out of this mask on purpose: Scintilla colours a line's
    // text area only for markers that no visible margin claims.
    sci->setMarginMarkerMask(margin, bit(breakpointMark) | bit(arrowMark) | bit(staleArrowMark));
    // The line-number margin shows no marks.
    sci->setMarginMarkerMask(0, 0);
    const auto defineMark = [&](int marker, int symbol, const QColor &fore, const QColor &back) {
        send(edit, QsciScintillaBase::SCI_MARKERDEFINE, (unsigned long)marker, symbol);
        send(edit, QsciScintillaBase::SCI_MARKERSETFORE, (unsigned long)marker, colour(fore));
        send(edit, QsciScintillaBase::SCI_MARKERSETBACK, (unsigned long)marker, colour(back));
    };
    defineMark(breakpointMark, QsciScintillaBase::SC_MARK_CIRCLE, QColor(128, 0, 0), QColor(230, 0, 0));
    defineMark(arrowMark, QsciScintillaBase::SC_MARK_SHORTARROW, QColor(0, 0, 0), QColor(0, 200, 0));
    defineMark(staleArrowMark, QsciScintillaBase::SC_MARK_SHORTARROW, QColor(64, 64, 64), QColor(160, 160, 160));
    defineMark(currentBackground, QsciScintillaBase::SC_MARK_BACKGROUND, QColor(0, 0, 0), QColor(0, 120, 120));
    defineMark(staleBackground, QsciScintillaBase::SC_MARK_BACKGROUND, QColor(0, 0, 0), QColor(110, 110, 110));
}

QList<int> breakpointLines(const Editor &edit)
{
    return linesWith(edit, breakpointMark);
}

void setBreakpointLines(Editor &edit, const QList<int> &lines)
{
    send(edit, QsciScintillaBase::SCI_MARKERDELETEALL, breakpointMark);
    for (const int line : lines)
        if (validLine(edit, line))
            send(edit, QsciScintillaBase::SCI_MARKERADD, (unsigned long)(line - 1), breakpointMark);
}

bool hasBreakpoint(const Editor &edit, int line)
{
    return validLine(edit, line)
        && (send(edit, QsciScintillaBase::SCI_MARKERGET, (unsigned long)(line - 1)) & bit(breakpointMark));
}

bool toggleBreakpoint(Editor &edit, int line)
{
    if (!validLine(edit, line))
        return false;
    if (hasBreakpoint(edit, line)) {
        send(edit, QsciScintillaBase::SCI_MARKERDELETE, (unsigned long)(line - 1), breakpointMark);
        return false;
    }
    send(edit, QsciScintillaBase::SCI_MARKERADD, (unsigned long)(line - 1), breakpointMark);
    return true;
}

void showCurrentLine(Editor &edit, int line, bool stale)
{
    // The old marks go before the line is checked, so an invalid line such as 0 leaves no current
    // line at all.
    clearCurrentLine(edit);
    if (!validLine(edit, line))
        return;
    send(edit, QsciScintillaBase::SCI_MARKERADD, (unsigned long)(line - 1), stale ? staleArrowMark : arrowMark);
    send(edit, QsciScintillaBase::SCI_MARKERADD, (unsigned long)(line - 1), stale ? staleBackground : currentBackground);
}

void clearCurrentLine(Editor &edit)
{
    for (const int marker : {arrowMark, currentBackground, staleArrowMark, staleBackground})
        send(edit, QsciScintillaBase::SCI_MARKERDELETEALL, (unsigned long)marker);
}

int currentLine(const Editor &edit)
{
    // Looking for the arrows is enough, since showCurrentLine sets each arrow together with its
    // background.
    QList<int> lines = linesWith(edit, arrowMark);
    lines += linesWith(edit, staleArrowMark);
    return lines.isEmpty() ? 0 : lines.first();
}

bool currentLineIsStale(const Editor &edit)
{
    return !linesWith(edit, staleArrowMark).isEmpty();
}

// The editor must outlive this object, as the destructor writes the marks back through the
// reference.
Kept::Kept(Editor &edit) : m_edit(edit)
{
    // One search for all five markers visits each marked line once. A line with a breakpoint and
    // the live current-line pair is stored as 2 + 4 + 8 = 14; markers that are not ours are masked
    // out.
    for (long line = send(edit, QsciScintillaBase::SCI_MARKERNEXT, 0, allMarks); line >= 0;
         line = send(edit, QsciScintillaBase::SCI_MARKERNEXT, (unsigned long)line + 1, allMarks))
        m_masks.append({int(line), int(send(edit, QsciScintillaBase::SCI_MARKERGET, (unsigned long)line) & allMarks)});
}

Kept::~Kept()
{
    // Marks that survived the replacement or were moved by it are cleared first, so none is
    // doubled or left on a wrong line.
    for (const int marker : {breakpointMark, arrowMark, currentBackground, staleArrowMark, staleBackground})
        send(m_edit, QsciScintillaBase::SCI_MARKERDELETEALL, (unsigned long)marker);
    for (const auto &[line, mask] : m_masks)
        send(m_edit, QsciScintillaBase::SCI_MARKERADDSET, (unsigned long)line, mask);
}

} // namespace LineMarkers
