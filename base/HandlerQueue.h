// SPDX-License-Identifier: GPL-3.0-or-later
// Handlers run one at a time, also while one of them waits in a local event loop (for a console
// command): what that event loop would deliver meanwhile and must not run in the middle of a
// handler (file drops, timers' work, queued calls) waits here until the handler has returned.
#pragma once

#include <functional>

// Program-wide; main thread only.
class HandlerQueue {
public:
    // While one lives, a handler waits in a local event loop: work given to whenIdle is queued.
    class Busy {
    public:
        Busy();
        ~Busy();
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;
    };

    // True while a Busy lives.
    static bool isBusy();

    // Runs work at once when no handler waits and nothing queued is waiting. Otherwise work is
    // queued, and the queue runs in order from the event loop once the wait has ended and the
    // handler that waited has returned. work must not throw: it carries its own error handling.
    static void whenIdle(std::function<void()> work);
};
