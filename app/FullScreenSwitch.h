// Full screen for the main window: frameless and maximized with the menu bar kept, and back to
// a stored outer rectangle with frame and caption.
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <optional>

class QWidget;

class FullScreenSwitch : public QObject {
    Q_OBJECT
public:
    explicit FullScreenSwitch(QWidget &window);

    // Returns the outer rectangle the window had, in screen coordinates.
    QRect enter();
    // Sizeable frame, normal state, the outer rectangle `outer`, on top and shown.
    void leave(const QRect &outer);

    // The frame the window manager gives the window in the normal state, once one was seen.
    std::optional<QMargins> normalFrameMargins() const { return m_normalFrame; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(const QRect &outer, const QMargins &frame);

    QWidget &m_window;
    std::optional<QMargins> m_normalFrame;
    // Left before any normal-state frame was seen: placed again once one is.
    std::optional<QRect> m_pendingOuter;
};
