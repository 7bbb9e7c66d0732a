// SPDX-License-Identifier: GPL-3.0-or-later
// The compile, run and debugging keys in window tests: the window goes on while the compiler
// runs, so a test that looks at a command's outcome waits for its end.
#pragma once

#include "base/HandlerQueue.h"

#include <QTest>

// True once no compile runs and none waits, within the time given.
inline bool commandsEnded(int timeoutMs = 240000)
{
    return QTest::qWaitFor([] { return !HandlerQueue::isWaiting(); }, timeoutMs);
}

// Presses the key, and returns true once every compile it started has ended.
inline bool pressAndFinish(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, key, modifiers);
    return commandsEnded();
}
