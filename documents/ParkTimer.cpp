// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/ParkTimer.h"

#include "base/Error.h"
#include "base/Prompts.h"
#include "documents/TabSet.h"

ParkTimer::ParkTimer(TabSet &tabs, Prompts &prompts, QObject *parent)
    : QObject(parent), m_tabs(tabs), m_prompts(prompts), m_timer(this), m_afterChange(this)
{
    m_timer.setObjectName(QStringLiteral("parkTimer"));
    m_timer.setInterval(intervalMs);
    m_afterChange.setObjectName(QStringLiteral("parkAfterChangeTimer"));
    m_afterChange.setInterval(afterChangeMs);
    m_afterChange.setSingleShot(true);
    // Also inside a dialog's own event loop: every question and dialog is asked while the tabs
    // are whole (the editor holds the active tab's text), and nothing waits in a loop of its own
    // for the compiler.
    connect(&m_timer, &QTimer::timeout, this, [this] { park(WorkDirectory::Durability::Synced); });
    connect(&m_afterChange, &QTimer::timeout, this, [this] { park(WorkDirectory::Durability::Cached); });
    m_timer.start();
}

void ParkTimer::textChanged()
{
    if (!m_afterChange.isActive())
        m_afterChange.start();
}

void ParkTimer::parkNow()
{
    m_afterChange.stop();
    park(WorkDirectory::Durability::Cached);
}

// A failure is shown once, not at every park, until a park succeeds again.
void ParkTimer::park(WorkDirectory::Durability durability)
{
    try {
        if (m_restore)
            m_restore();
        m_tabs.parkActiveCopy(durability);
        m_failureShown = false;
    } catch (const Error &error) {
        if (!std::exchange(m_failureShown, true))
            m_prompts.showError(error.text());
    }
}
