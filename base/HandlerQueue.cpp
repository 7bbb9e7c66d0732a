// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/HandlerQueue.h"

#include <QTimer>

#include <algorithm>
#include <deque>
#include <utility>

namespace {

struct Waiting {
    std::function<void()> work;
    QString kind;
};

int busyCount = 0;
std::deque<Waiting> waiting;

void runWaitingWork()
{
    while (!waiting.empty() && busyCount == 0) {
        const std::function<void()> work = std::move(waiting.front().work);
        waiting.pop_front();
        work();
    }
}

} // namespace

HandlerQueue::Busy::Busy()
{
    ++busyCount;
}

HandlerQueue::Busy::~Busy()
{
    // Posted, not called: whatever ends the busy state finishes first.
    if (--busyCount == 0 && !waiting.empty())
        QTimer::singleShot(0, runWaitingWork);
}

bool HandlerQueue::isBusy()
{
    return busyCount > 0;
}

bool HandlerQueue::isWaiting()
{
    return busyCount > 0 || !waiting.empty();
}

bool HandlerQueue::whenIdle(std::function<void()> work, const QString &kind)
{
    if (busyCount == 0 && waiting.empty()) {
        work();
        return false;
    }
    if (!kind.isEmpty()
        && std::any_of(waiting.begin(), waiting.end(), [&](const Waiting &entry) { return entry.kind == kind; }))
        return true;
    waiting.push_back({std::move(work), kind});
    return true;
}

void HandlerQueue::dropWaiting()
{
    waiting.clear();
}
