#include "app/FullScreenSwitch.h"

#include "app/FramePosition.h"

#include <QEvent>
#include <QWidget>

FullScreenSwitch::FullScreenSwitch(QWidget &window) : QObject(&window), m_window(window)
{
    m_window.installEventFilter(this);
}

QRect FullScreenSwitch::enter()
{
    const QRect outer = m_window.frameGeometry();
    // A flags change hides the window; it keeps its native window and drop registration.
    m_window.setWindowFlag(Qt::FramelessWindowHint, true);
    m_window.setWindowState((m_window.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    m_window.show();
    return outer;
}

void FullScreenSwitch::leave(const QRect &outer)
{
    m_window.setWindowFlag(Qt::FramelessWindowHint, false);
    m_window.setWindowState(Qt::WindowNoState);
    if (!m_normalFrame)
        m_pendingOuter = outer;
    place(outer, m_normalFrame.value_or(QMargins()));
}

// The window exists by now, so a plain move would place its client area: the frame is placed
// through the window handle after showing.
void FullScreenSwitch::place(const QRect &outer, const QMargins &frame)
{
    m_window.resize(outer.width() - frame.left() - frame.right(), outer.height() - frame.top() - frame.bottom());
    m_window.show();
    moveFrameTo(m_window, outer.topLeft());
    m_window.raise();
}

bool FullScreenSwitch::eventFilter(QObject *watched, QEvent *event)
{
    const bool geometryEvent = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (watched == &m_window && geometryEvent && m_window.windowState() == Qt::WindowNoState
        && !(m_window.windowFlags() & Qt::FramelessWindowHint)) {
        const QRect outer = m_window.frameGeometry(), inner = m_window.geometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                             outer.bottom() - inner.bottom());
        if (!frame.isNull()) {
            m_normalFrame = frame;
            if (const std::optional<QRect> pending = std::exchange(m_pendingOuter, std::nullopt))
                QMetaObject::invokeMethod(this, [this, pending, frame] { place(*pending, frame); }, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}
