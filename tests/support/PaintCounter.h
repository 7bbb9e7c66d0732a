// SPDX-License-Identifier: GPL-3.0-or-later
// Counts the paints of a widget: the moment the user sees a change, for the tests and the
// benchmarks.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <chrono>

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) : QObject(widget) { widget->installEventFilter(this); }
    int paints = 0;
    // When the first paint since paints was last set to 0 began.
    std::chrono::steady_clock::time_point firstPaint;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && paints++ == 0)
            firstPaint = std::chrono::steady_clock::now();
        return false;
    }
};
