// SPDX-License-Identifier: GPL-3.0-or-later
// What a window on the X display offers the desktop as its icon (_NET_WM_ICON).
#pragma once

#include <QImage>
#include <QList>
#include <QSize>

// Every image of the window's icon, in the order offered, as ARGB32; none when it offers none.
QList<QImage> windowIcons(unsigned long window);
// Their sizes.
QList<QSize> windowIconSizes(unsigned long window);
