// SPDX-License-Identifier: GPL-3.0-or-later
// The active tab's unsaved text goes to its buffer file about 2 seconds after it changes, and every
// 30 seconds with everything in the work directory put on the disk, so that a crash loses at most
// the last 2 seconds of typing and a power cut the last half minute. The editor, its undo, its
// caret and the changed flags stay as they are.
#pragma once

#include "workdir/WorkDirectory.h"

#include <QObject>
#include <QTimer>

class Prompts;
class TabSet;

class ParkTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int intervalMs = 30000;
    static constexpr int afterChangeMs = 2000;

    ParkTimer(TabSet &tabs, Prompts &prompts, QObject *parent);

    // The active tab's text changed. Cheap enough for every key: the park comes from a timer
    // that is started here only when none is pending, so that typing that never pauses is
    // parked every 2 seconds too.
    void textChanged();

private:
    void park(WorkDirectory::Durability durability);

    TabSet &m_tabs;
    Prompts &m_prompts;
    QTimer m_timer;
    QTimer m_afterChange;
    bool m_failureShown = false;
};
