#include "documents/ParkTimer.h"

#include "app/Prompts.h"
#include "base/Error.h"
#include "compiler/ConsoleCommandRunner.h"
#include "documents/TabSet.h"

#include <QApplication>
#include <QPointer>

ParkTimer::ParkTimer(const TabSet &tabs, Prompts &prompts, QObject *parent)
    : QObject(parent), m_tabs(tabs), m_prompts(prompts), m_timer(this)
{
    m_timer.setObjectName(QStringLiteral("parkTimer"));
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Not in the middle of a handler: a question or dialog waits for its answer in an event
        // loop of its own, and a running command defers the work until its handler has returned.
        if (QApplication::activeModalWidget())
            return;
        ConsoleCommand::whenIdle([self = QPointer<ParkTimer>(this)] {
            if (self)
                self->park();
        });
    });
    m_timer.start();
}

// A failure is shown once, not every half minute, until a park succeeds again.
void ParkTimer::park()
{
    try {
        m_tabs.parkActiveCopy();
        m_failureShown = false;
    } catch (const Error &error) {
        if (!std::exchange(m_failureShown, true))
            m_prompts.showError(error.text());
    }
}
