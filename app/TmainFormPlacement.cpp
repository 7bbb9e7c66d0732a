// The main window's placement: the stored place applied before the first show and stored on close,
// the frame of the normal state as the window manager draws it, and the design bounds.
#include "app/ConfigFile.h"
#include "app/TmainForm.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <algorithm>

// The outer bounds the window is designed with, and returns to when it opened maximized.
QRect TmainForm::designBounds()
{
    return QRect(507, 249, 808, 654);
}

// FormShow's placement reaches the window manager with the window's first map: a place given before
// the native window exists puts the frame's corner there, while one given later places the client
// and the window creeps by the frame's size. So nothing may create the native window before this.
void TmainForm::setVisible(bool visible)
{
    if (visible && !m_placed) {
        m_placed = true;
        guarded([&] { applyStoredPlacement(); });
    }
    QMainWindow::setVisible(visible);
}

void TmainForm::applyStoredPlacement()
{
    const ConfigFile config(m_programFolder);
    if (config.maximized()) {
        m_restoreToDesignBounds = true;
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    const QSize screen = QGuiApplication::primaryScreen()->size();
    placeWindow(QPoint(config.left(screen.width()), config.top(screen.height())), QSize(config.width(), config.height()));
}

// A maximized window keeps the normal place it had stored. A window maximized and then minimized
// reports both: minimized comes first, and its client is not the normal one, so the size comes
// from the normal geometry.
void TmainForm::storePlacement()
{
    ConfigFile config(m_programFolder);
    const bool minimized = isMinimized();
    const bool maximized = !minimized && (isMaximized() || isFullScreen());
    if (maximized) {
        config.setPlacement(true);
        return;
    }
    const QSize client = minimized ? normalGeometry().size() - QSize(0, menuBarHeight()) : m_client->size();
    config.setPlacement(false, normalFrameGeometry().topLeft(), client);
}

// The outer top-left corner goes to the given place and the client area takes the given size.
// Stored values may be any integers: the sum is taken where it cannot overflow.
void TmainForm::placeWindow(QPoint outerTopLeft, QSize clientSize)
{
    move(outerTopLeft);
    const qint64 height = qint64(clientSize.height()) + menuBarHeight();
    resize(clientSize.width(), int(std::clamp<qint64>(height, 0, QWIDGETSIZE_MAX)));
}

void TmainForm::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    geometryChanged();
}

void TmainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    geometryChanged();
}

// A window manager changes a window's state in several steps and may announce the new frame last,
// with no geometry event after it; a state-change event still carries the old state's frame. So
// after a change the frame is read once its geometry events have stopped for a moment.
void TmainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isVisible())
        m_stateSettled.start();
}

void TmainForm::geometryChanged()
{
    if (m_stateSettled.isActive())
        m_stateSettled.start();
    else
        noteNormalFrame();
}

// The frame is taken in the normal state only, and from the native window: the widget's own copy
// is renewed on moves only. No frame at all is what a window has until the window manager has
// framed it (and what a frameless one has), so it never replaces a frame seen before.
void TmainForm::noteNormalFrame()
{
    if (!windowHandle() || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    if (const QMargins margins = windowHandle()->frameMargins(); !margins.isNull())
        m_normalFrameMargins = margins;
    // The first restore of a window that opened maximized ends here, with the normal frame known.
    if (m_restoreToDesignBounds)
        restoreToDesignBounds();
}

// The design bounds are outer bounds, frame included. A window manager may restore the frame to
// its place already, and a move to where the frame stands would get no answer from it.
void TmainForm::restoreToDesignBounds()
{
    m_restoreToDesignBounds = false;
    resize(designBounds().size().shrunkBy(m_normalFrameMargins));
    if (normalFrameGeometry().topLeft() != designBounds().topLeft())
        windowHandle()->setFramePosition(designBounds().topLeft());
}

QRect TmainForm::normalFrameGeometry() const
{
    return normalGeometry().marginsAdded(m_normalFrameMargins);
}

int TmainForm::menuBarHeight() const
{
    const int forWidth = menuBar()->heightForWidth(width());
    return forWidth > 0 ? forWidth : menuBar()->sizeHint().height();
}
