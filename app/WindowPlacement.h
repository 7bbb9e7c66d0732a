// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's placement: the stored place applied before the first show and stored on close,
// the frame of the normal state as the window manager draws it, the design bounds, and full screen
// with the rectangle it comes back to.
#pragma once

#include <QMargins>
#include <QRect>
#include <QString>
#include <QTimer>

class FullScreenSwitch;
class QEvent;
class QMainWindow;

class WindowPlacement {
public:
    // The window's central widget is its client area, whose size is stored. `configFolder` holds
    // config.cfg.
    WindowPlacement(QMainWindow &window, const QString &configFolder);

    // The outer bounds the window is designed with, and returns to when it opened maximized.
    static QRect designBounds();

    // The stored place, the first time only: before the window is first shown (a place given once
    // the native window exists would put the client there).
    void applyStoredOnce();
    // Stores the place in config.cfg, as the window is closed.
    void store() const;

    // What the window's move, resize and change events tell.
    void geometryChanged();
    void windowChanged(const QEvent &event);

    // Full screen, and back to the outer rectangle that the window had on entering it.
    void enterFullScreen();
    void leaveFullScreen();
    // The outer rectangle to come back to from full screen, taken on each entry.
    const QRect &savedWindowRect() const { return m_savedWindowRect; }

private:
    void applyStored();
    void placeWindow(QPoint outerTopLeft, QSize clientSize);
    int menuBarHeight() const;
    void noteNormalFrame();
    void restoreToDesignBounds();
    // The outer rectangle of the normal (neither minimized, maximized nor full-screen) placement.
    QRect normalFrameGeometry() const;

    QMainWindow &m_window;
    QString m_configFolder;
    FullScreenSwitch *m_fullScreen;
    bool m_applied = false;
    QRect m_savedWindowRect;
    // The window manager's frame around the client in the normal state, as last seen; the frame of
    // another state differs (a maximized one has no side borders). Outer bounds of the normal
    // placement are normalFrameGeometry(); a window that exists is moved there with
    // windowHandle()->setFramePosition().
    QMargins m_normalFrameMargins;
    // Runs out once the window manager has settled after a change of state (see windowChanged).
    QTimer m_stateSettled;
    // A window that opened maximized returns to its design bounds when first restored.
    bool m_restoreToDesignBounds = false;
};
