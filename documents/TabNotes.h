// What a tab keeps besides its document: its breakpoints while its text is parked, and notes the
// debugger puts on it. They are the strip's own data of the tab, so that they move with the tab
// when tabs before it close, and go with it.
#pragma once

#include <QList>
#include <QVariant>

class Editor;
class TabStrip;

namespace TabNotes {

QVariant note(const TabStrip &tabs, int position, const QString &key);
// An invalid value removes the note.
void setNote(TabStrip &tabs, int position, const QString &key, const QVariant &value);
// Removes every note of the tab: it stands for another document now.
void clear(TabStrip &tabs, int position);

// The editor's breakpoints kept with the tab at position, which is being parked.
void keepBreakpoints(const Editor &edit, TabStrip &tabs, int position);
// The tab's kept breakpoints put back on its text, which the editor has just loaded.
void restoreBreakpoints(Editor &edit, const TabStrip &tabs, int position);
// The breakpoints of a tab: the editor's for the active one, the kept ones for the others.
QList<int> breakpoints(const Editor &edit, const TabStrip &tabs, int position);

} // namespace TabNotes
