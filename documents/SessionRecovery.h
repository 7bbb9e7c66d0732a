// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery of the tabs of a session that ended without removing its work directory, and the end
// of a session that is cut short (a termination request, a lost display).
#pragma once

#include <QString>
#include <QStringList>

class Prompts;
class TabSet;
class WorkDirectory;

// "Przywrócić niezapisane karty z poprzedniej sesji?"
QString recoveryQuestion();

// When orphaned work directories of this program folder hold unsaved text, asks once whether to
// restore them. On Yes each one's session comes back in its order, the oldest directory first: a
// changed tab from its buffer, bound to its document, in its format, marked changed; an unchanged
// tab from its document on disk (skipped, with a line saying so, when that file is gone); an
// untitled changed tab as untitled and changed. Every restored text is in this instance's work
// directory, on the disk, before any orphan is removed; one whose tabs did not all fit in the
// strip keeps only those that were not taken, for a later start. On No they are removed.
// Orphans without unsaved text are removed without a question. An orphan that cannot be removed
// is renamed so that it is not taken for one again. Returns the lines for the output pane.
QStringList offerRecovery(TabSet &tabs, Prompts &prompts, const QString &programFolder, const WorkDirectory &work);

// The session ends now, without questions: the active tab is parked, and the work directory is kept
// for recovery when any tab holds unsaved changes, and removed otherwise.
void endSessionAbruptly(TabSet &tabs, WorkDirectory &work) noexcept;
