// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FullScreenSwitch.h"

#include "app/FramePosition.h"

#include <QWidget>
#include <QWindow>

namespace {

// Window managers may answer a placement by a few geometry changes; a wrong place is
// corrected this many times at most, so that a window manager that insists is not fought.
constexpr int maxCorrections = 3;
constexpr int checkInterval = 50; // milliseconds
constexpr int maxChecks = 20;

QMargins frameMargins(const QWidget &window)
{
    const QRect outer = window.frameGeometry(), inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The window manager's frame is known and it is the normal state's.
bool isFramedNormal(const QWidget &window, const QMargins &frame)
{
    return !frame.isNull() && window.windowState() == Qt::WindowNoState
           && !(window.windowFlags() & Qt::FramelessWindowHint);
}

} // namespace

FullScreenSwitch::FullScreenSwitch(QWidget &window) : QObject(&window), m_window(window)
{
    m_check.setInterval(checkInterval);
    connect(&m_check, &QTimer::timeout, this, &FullScreenSwitch::checkPlace);
}

QRect FullScreenSwitch::enter()
{
    m_pendingOuter.reset();
    m_check.stop();
    const QRect outer = m_window.frameGeometry();
    setFrameless(true);
    m_window.setWindowState((m_window.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    m_window.show();
    return outer;
}

void FullScreenSwitch::leave(const QRect &outer, const QMargins &normalFrame)
{
    setFrameless(false);
    m_window.setWindowState(Qt::WindowNoState);
    m_pendingOuter = outer;
    m_corrections = 0;
    m_checks = 0;
    place(outer, normalFrame);
    m_window.raise();
    m_check.start();
}

// QWidget::setWindowFlags would hide the window and map it anew, and the window manager would
// forget its state and focus on the way; the native window takes the new frame while shown.
void FullScreenSwitch::setFrameless(bool on)
{
    Qt::WindowFlags flags = m_window.windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, on);
    m_window.overrideWindowFlags(flags);
    if (QWindow *handle = m_window.windowHandle())
        handle->setFlags(flags);
}

// The window exists by now, so a plain move would place its client area: the frame is placed
// through the window handle after showing.
void FullScreenSwitch::place(const QRect &outer, const QMargins &frame)
{
    m_window.resize(outer.width() - frame.left() - frame.right(), outer.height() - frame.top() - frame.bottom());
    m_window.show();
    moveFrameTo(m_window, outer.topLeft());
}

// Until the window manager has framed the window in the normal state, neither the frame's
// size nor where the window ended up is known, and it may tell either without a geometry
// event: look again for a while.
void FullScreenSwitch::checkPlace()
{
    if (const QMargins frame = frameMargins(m_window); isFramedNormal(m_window, frame)) {
        if (m_window.frameGeometry() == *m_pendingOuter) {
            m_pendingOuter.reset();
            m_check.stop();
            return;
        }
        if (m_corrections < maxCorrections) {
            ++m_corrections;
            place(*m_pendingOuter, frame);
        }
    }
    if (++m_checks >= maxChecks) {
        m_pendingOuter.reset();
        m_check.stop();
    }
}
