/*
 * Keeps named values for each tab in one map stored as the strip's tab data. The breakpoint
 * functions build on note and setNote, moving line numbers between that map and the editor's
 * markers.
 */
#include "documents/TabNotes.h"

#include "editor/Editor.h"
#include "editor/LineMarkers.h"
#include "editor/TabStrip.h"

namespace {

const QString breakpointsKey = QStringLiteral("breakpoints");

QList<int> toLines(const QVariant &value)
{
    QList<int> lines;
    for (const QVariant &line : value.toList())
        lines << line.toInt();
    return lines;
}

} // namespace

namespace TabNotes {

QVariant note(const TabStrip &tabs, int position, const QString &key)
{
    // A tab without data gives an empty map, so a missing note comes back as an invalid QVariant.
    return tabs.tabData(position).toMap().value(key);
}

void setNote(TabStrip &tabs, int position, const QString &key, const QVariant &value)
{
    if (position < 0 || position >= tabs.count())
        return;
    // Changes a copy of the map and stores it back whole, so the tab's other notes survive.
    QVariantMap notes = tabs.tabData(position).toMap();
    if (value.isValid())
        notes.insert(key, value);
    else
        notes.remove(key);
    tabs.setTabData(position, notes);
}

void clear(TabStrip &tabs, int position)
{
    if (position >= 0 && position < tabs.count())
        tabs.setTabData(position, QVariant());
}

void keepBreakpoints(const Editor &edit, TabStrip &tabs, int position)
{
    QVariantList lines;
    for (const int line : LineMarkers::breakpointLines(edit))
        lines << line;
    // No breakpoints means no note rather than an empty list; toLines reads both as empty.
    setNote(tabs, position, breakpointsKey, lines.isEmpty() ? QVariant() : QVariant(lines));
}

void restoreBreakpoints(Editor &edit, const TabStrip &tabs, int position)
{
    LineMarkers::setBreakpointLines(edit, toLines(note(tabs, position, breakpointsKey)));
}

QList<int> breakpoints(const Editor &edit, const TabStrip &tabs, int position)
{
    // The active tab's note may be older than the editor's markers.
    if (position == tabs.TabIndex())
        return LineMarkers::breakpointLines(edit);
    return toLines(note(tabs, position, breakpointsKey));
}

} // namespace TabNotes
