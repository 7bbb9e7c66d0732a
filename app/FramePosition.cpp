// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FramePosition.h"

#include <QWidget>
#include <QWindow>

// The handle is null until the native window exists, which is what chooses between the branches.
void moveFrameTo(QWidget &window, const QPoint &outerTopLeft)
{
    if (QWindow *handle = window.windowHandle())
        handle->setFramePosition(outerTopLeft);
    else
        window.move(outerTopLeft);
}
