// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/HandlerQueue.h"

#include <QTimer>

#include <deque>

namespace {

int busyHandlers = 0;
std::deque<std::function<void()>> queuedWork;

void runQueuedWork()
{
    // Queued work may itself wait for a command; whatever is left then waits for its end.
    while (!queuedWork.empty() && busyHandlers == 0) {
        const std::function<void()> work = std::move(queuedWork.front());
        queuedWork.pop_front();
        work();
    }
}

} // namespace

HandlerQueue::Busy::Busy()
{
    ++busyHandlers;
}

HandlerQueue::Busy::~Busy()
{
    // Posted, not called: the handler that waited finishes first.
    if (--busyHandlers == 0 && !queuedWork.empty())
        QTimer::singleShot(0, runQueuedWork);
}

bool HandlerQueue::isBusy()
{
    return busyHandlers > 0;
}

void HandlerQueue::whenIdle(std::function<void()> work)
{
    if (busyHandlers == 0 && queuedWork.empty()) {
        work();
        return;
    }
    queuedWork.push_back(std::move(work));
}
