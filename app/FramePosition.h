// SPDX-License-Identifier: GPL-3.0-or-later
// Putting a window's outer (frame) corner at a screen point, before or after it exists.
#pragma once

class QPoint;
class QWidget;

// Before the native window exists a move places the frame's corner; once it exists a move
// places the client area, and only the window handle's frame position, set after showing,
// places the frame.
void moveFrameTo(QWidget &window, const QPoint &outerTopLeft);
