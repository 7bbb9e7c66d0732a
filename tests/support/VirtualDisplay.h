// SPDX-License-Identifier: GPL-3.0-or-later
// An X server of a test's own (Xvfb), for programs that need a display.
#pragma once

#include <QByteArray>
#include <QProcess>

// Starts Xvfb with a screen of the size given (1024 x 768 unless told) and stops it again. The
// server picks a free display number itself (-displayfd), so tests that run side by side never
// race for one.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const QString &screen = QStringLiteral("1024x768x24"));
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // The value for DISPLAY, such as ":1".
    QByteArray name() const { return m_name; }

private:
    QProcess m_server;
    QByteArray m_name;
};
