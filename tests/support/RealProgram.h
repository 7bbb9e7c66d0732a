// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, run from a copy in a test's program folder on an X display, driven by xdotool.
#pragma once

#include "tests/support/TempProgramFolder.h"

#include <QByteArray>
#include <QProcess>
#include <QPoint>
#include <QString>
#include <QStringList>

class RealProgram {
public:
    enum class Wait { ForWindow, No };
    // Starts the program with the arguments on the display, its command put after `wrapper` (such
    // as "unshare --pid …"), and waits until its main window is shown unless told not to.
    RealProgram(const TempProgramFolder &folder, const QByteArray &display, const QStringList &arguments,
                const QStringList &wrapper = {}, Wait wait = Wait::ForWindow);
    ~RealProgram();
    RealProgram(const RealProgram &) = delete;
    RealProgram &operator=(const RealProgram &) = delete;

    bool shown() const { return !m_window.isEmpty(); }
    // The main window's X window, once shown.
    unsigned long windowId() const { return m_window.toULong(); }
    // Waits until the main window is shown, or the program has ended, or the time is up.
    bool waitUntilShown(int timeoutMs = 20000);
    bool running();
    // Types text into the focused editor, a key every delayMs, and returns once it is typed.
    void type(const QString &text, int delayMs = 20);
    // Presses keys as xdotool names them ("ctrl+n").
    void key(const QString &keys);
    // Clicks the left button at a point of the main window's client area.
    void click(QPoint point);
    void signal(int number);
    bool waitForEnd(int timeoutMs = 20000);
    qint64 processId() const { return m_process.processId(); }
    QProcess &process() { return m_process; }

    // Runs xdotool on the display; its output, or an empty text when it fails or hangs.
    static QString xdotool(const QByteArray &display, const QStringList &arguments);

private:
    QByteArray m_display;
    QProcess m_process;
    QString m_window;
};
