// SPDX-License-Identifier: GPL-3.0-or-later
// Colour values as Qt draws them.
#pragma once

#include "base/Colors.h"

#include <QColor>

inline QColor toQColor(TColor color)
{
    return QColor::fromRgb(colorToRgb(color));
}
