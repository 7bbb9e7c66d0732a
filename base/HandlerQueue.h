// SPDX-License-Identifier: GPL-3.0-or-later
// Commands that need what another one holds wait for it: while a compile runs (and for the steps
// its end takes), a second compile, a run or a debugging start waits here and runs once it has
// ended, in the order pressed. Nothing waits in a local event loop: the window takes keys, parks
// and repaints meanwhile.
#pragma once

#include <QString>

#include <functional>

// Program-wide; main thread only.
class HandlerQueue {
public:
    // While one lives, the queue is busy: work given to whenIdle waits.
    class Busy {
    public:
        Busy();
        ~Busy();
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;
    };

    // True while a Busy lives.
    static bool isBusy();
    // True while a Busy lives or work waits.
    static bool isWaiting();

    // Runs work at once when the queue is neither busy nor holds work. Otherwise work waits, and
    // the waiting work runs in order from the event loop once no Busy lives; work that makes the
    // queue busy again holds back what follows it. Work of a kind (not empty) that waits already
    // is not queued a second time. Returns whether work waits. work must not throw: it carries
    // its own error handling.
    static bool whenIdle(std::function<void()> work, const QString &kind = {});
    // What waits is dropped and never runs.
    static void dropWaiting();
};
