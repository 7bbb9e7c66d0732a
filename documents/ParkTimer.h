// Every 30 seconds the active tab's unsaved text goes to its buffer file, so that a crash loses at
// most half a minute of typing. The editor, its undo, its caret and the changed flags stay as
// they are.
#pragma once

#include <QObject>
#include <QTimer>

class Prompts;
class TabSet;

class ParkTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int intervalMs = 30000;

    ParkTimer(const TabSet &tabs, Prompts &prompts, QObject *parent);

private:
    void park();

    const TabSet &m_tabs;
    Prompts &m_prompts;
    QTimer m_timer;
    bool m_failureShown = false;
};
