// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowPlacement.h"

#include "app/ConfigFile.h"
#include "app/FullScreenSwitch.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <utility>

WindowPlacement::WindowPlacement(QMainWindow &window, const QString &configFolder)
    : m_window(window), m_configFolder(configFolder), m_fullScreen(new FullScreenSwitch(window))
{
    m_stateSettled.setSingleShot(true);
    m_stateSettled.setInterval(100);
    QObject::connect(&m_stateSettled, &QTimer::timeout, &m_stateSettled, [this] { noteNormalFrame(); });
}

QRect WindowPlacement::designBounds()
{
    return QRect(507, 249, 808, 654);
}

// The place reaches the window manager with the window's first map: a place given before the
// native window exists puts the frame's corner there, while one given later places the client and
// the window creeps by the frame's size. So nothing may create the native window before this.
void WindowPlacement::applyStoredOnce()
{
    if (!std::exchange(m_applied, true))
        applyStored();
}

void WindowPlacement::applyStored()
{
    const ConfigFile config(m_configFolder);
    if (config.maximized()) {
        m_restoreToDesignBounds = true;
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
        return;
    }
    const QSize screen = QGuiApplication::primaryScreen()->size();
    placeWindow(QPoint(config.left(screen.width()), config.top(screen.height())), QSize(config.width(), config.height()));
}

// A maximized window keeps the normal place it had stored. A window maximized and then minimized
// reports both: minimized comes first, and its client is not the normal one, so the size comes
// from the normal geometry.
void WindowPlacement::store() const
{
    ConfigFile config(m_configFolder);
    const bool minimized = m_window.isMinimized();
    const bool maximized = !minimized && (m_window.isMaximized() || m_window.isFullScreen());
    if (maximized) {
        config.setPlacement(true);
        return;
    }
    const QSize client = minimized ? m_window.normalGeometry().size() - QSize(0, menuBarHeight())
                                   : m_window.centralWidget()->size();
    config.setPlacement(false, normalFrameGeometry().topLeft(), client);
}

// The outer top-left corner goes to the given place and the client area takes the given size.
// Stored values may be any integers: the sum is taken where it cannot overflow.
void WindowPlacement::placeWindow(QPoint outerTopLeft, QSize clientSize)
{
    m_window.move(outerTopLeft);
    const qint64 height = qint64(clientSize.height()) + menuBarHeight();
    m_window.resize(clientSize.width(), int(std::clamp<qint64>(height, 0, QWIDGETSIZE_MAX)));
}

void WindowPlacement::geometryChanged()
{
    if (m_stateSettled.isActive())
        m_stateSettled.start();
    else
        noteNormalFrame();
}

// A window manager changes a window's state in several steps and may announce the new frame last,
// with no geometry event after it; a state-change event still carries the old state's frame. So
// after a change the frame is read once its geometry events have stopped for a moment.
void WindowPlacement::windowChanged(const QEvent &event)
{
    if (event.type() == QEvent::WindowStateChange && m_window.isVisible())
        m_stateSettled.start();
}

// The frame is taken in the normal state only, and from the native window: the widget's own copy
// is renewed on moves only. No frame at all is what a window has until the window manager has
// framed it (and what a frameless one has), so it never replaces a frame seen before.
void WindowPlacement::noteNormalFrame()
{
    QWindow *handle = m_window.windowHandle();
    if (!handle || (m_window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    if (const QMargins margins = handle->frameMargins(); !margins.isNull())
        m_normalFrameMargins = margins;
    // The first restore of a window that opened maximized ends here, with the normal frame known.
    if (m_restoreToDesignBounds)
        restoreToDesignBounds();
}

// The design bounds are outer bounds, frame included. A window manager may restore the frame to
// its place already, and a move to where the frame stands would get no answer from it.
void WindowPlacement::restoreToDesignBounds()
{
    m_restoreToDesignBounds = false;
    m_window.resize(designBounds().size().shrunkBy(m_normalFrameMargins));
    if (normalFrameGeometry().topLeft() != designBounds().topLeft())
        m_window.windowHandle()->setFramePosition(designBounds().topLeft());
}

QRect WindowPlacement::normalFrameGeometry() const
{
    return m_window.normalGeometry().marginsAdded(m_normalFrameMargins);
}

int WindowPlacement::menuBarHeight() const
{
    const int forWidth = m_window.menuBar()->heightForWidth(m_window.width());
    return forWidth > 0 ? forWidth : m_window.menuBar()->sizeHint().height();
}

void WindowPlacement::enterFullScreen()
{
    m_savedWindowRect = m_fullScreen->enter();
}

// Leaving full screen places the window itself: a window that opened maximized no longer takes
// its design bounds, which are for the user's own restore.
void WindowPlacement::leaveFullScreen()
{
    m_restoreToDesignBounds = false;
    m_fullScreen->leave(m_savedWindowRect, m_normalFrameMargins);
}
