// SPDX-License-Identifier: GPL-3.0-or-later
// Full screen for the main window: frameless and maximized with the menu bar kept, and back to
// a stored outer rectangle with frame and caption.
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <optional>

class QWidget;

class FullScreenSwitch : public QObject {
    Q_OBJECT
public:
    explicit FullScreenSwitch(QWidget &window);

    // Returns the outer rectangle the window had, in screen coordinates.
    QRect enter();
    // Sizeable frame, normal state, the outer rectangle `outer`, on top and shown. `normalFrame`
    // is the window manager's frame of the normal state as last seen, none when never seen.
    void leave(const QRect &outer, const QMargins &normalFrame);

private:
    void setFrameless(bool on);
    void place(const QRect &outer, const QMargins &frame);
    void checkPlace();

    QWidget &m_window;
    // Where leaving full screen puts the frame, until the window manager has put it there.
    std::optional<QRect> m_pendingOuter;
    int m_corrections = 0;
    int m_checks = 0;
    QTimer m_check;
};
