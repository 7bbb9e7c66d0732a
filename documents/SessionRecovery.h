// Recovery of the unsaved tabs of a session that ended without removing its work directory, and
// the end of a session that is cut short (a termination request, a lost display).
#pragma once

#include <QString>

class Prompts;
class TabSet;
class WorkDirectory;

// "Przywrócić niezapisane karty z poprzedniej sesji?"
QString recoveryQuestion();

// When orphaned work directories of this program folder exist, asks once whether to restore them;
// on Yes each one's tab buffer files open as untitled, changed tabs, by position, the oldest
// directory first. Each directory is removed once answered, except one whose buffers could not all
// be opened (the strip was full), which waits for a later start.
void offerRecovery(TabSet &tabs, Prompts &prompts, const QString &programFolder, const WorkDirectory &work);

// The session ends now, without questions: the active tab is parked, and the work directory is kept
// for recovery when any tab holds unsaved changes, and removed otherwise.
void endSessionAbruptly(const TabSet &tabs, WorkDirectory &work) noexcept;
