// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/ParkTimer.h"

#include "base/Error.h"
#include "base/HandlerQueue.h"
#include "base/Prompts.h"
#include "documents/TabSet.h"

#include <QApplication>
#include <QPointer>

ParkTimer::ParkTimer(TabSet &tabs, Prompts &prompts, QObject *parent)
    : QObject(parent), m_tabs(tabs), m_prompts(prompts), m_timer(this), m_afterChange(this)
{
    m_timer.setObjectName(QStringLiteral("parkTimer"));
    m_timer.setInterval(intervalMs);
    m_afterChange.setObjectName(QStringLiteral("parkAfterChangeTimer"));
    m_afterChange.setInterval(afterChangeMs);
    m_afterChange.setSingleShot(true);
    // Not in the middle of a handler: a question or dialog waits for its answer in an event loop
    // of its own, and a running command defers the work until its handler has returned.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (QApplication::activeModalWidget())
            return;
        HandlerQueue::whenIdle([self = QPointer<ParkTimer>(this)] {
            if (self)
                self->park(WorkDirectory::Durability::Synced);
        });
    });
    // The text cannot change while a dialog is open: the park waits for it to close.
    connect(&m_afterChange, &QTimer::timeout, this, [this] {
        if (QApplication::activeModalWidget()) {
            m_afterChange.start();
            return;
        }
        HandlerQueue::whenIdle([self = QPointer<ParkTimer>(this)] {
            if (self)
                self->park(WorkDirectory::Durability::Cached);
        });
    });
    m_timer.start();
}

void ParkTimer::textChanged()
{
    if (!m_afterChange.isActive())
        m_afterChange.start();
}

// A failure is shown once, not at every park, until a park succeeds again.
void ParkTimer::park(WorkDirectory::Durability durability)
{
    try {
        m_tabs.parkActiveCopy(durability);
        m_failureShown = false;
    } catch (const Error &error) {
        if (!std::exchange(m_failureShown, true))
            m_prompts.showError(error.text());
    }
}
