// SPDX-License-Identifier: GPL-3.0-or-later
// The active tab's unsaved text goes to its buffer file about 2 seconds after it changes, and every
// 30 seconds with everything in the work directory put on the disk, so that a crash loses at most
// the last 2 seconds of typing and a power cut the last half minute; also while a question or a
// dialog waits for its answer and while the compiler runs. The editor, its undo, its caret and
// the changed flags stay as they are.
#pragma once

#include "workdir/WorkDirectory.h"

#include <QObject>
#include <QTimer>

#include <functional>

class Prompts;
class TabSet;

class ParkTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int intervalMs = 30000;
    static constexpr int afterChangeMs = 2000;

    ParkTimer(TabSet &tabs, Prompts &prompts, QObject *parent);

    // Before each park, restore makes a work directory again when the instance's own one has gone
    // (and says whether it did), so that the park goes to the new one.
    void setRestore(std::function<bool()> restore) { m_restore = std::move(restore); }

    // The active tab's text changed. Cheap enough for every key: the park comes from a timer
    // that is started here only when none is pending, so that typing that never pauses is
    // parked every 2 seconds too.
    void textChanged();
    // Parks at once, as the timer does after a change; a failure is said as there.
    void parkNow();

private:
    void park(WorkDirectory::Durability durability);

    TabSet &m_tabs;
    Prompts &m_prompts;
    QTimer m_timer;
    QTimer m_afterChange;
    std::function<bool()> m_restore;
    bool m_failureShown = false;
};
