// SPDX-License-Identifier: GPL-3.0-or-later
// The 50 named colours a colour box offers, in the order it lists them.
#pragma once

#include "base/Colors.h"

#include <QList>
#include <QString>

struct ColorBoxEntry {
    TColor color;
    QString name;
};

// 16 standard, 4 extended and 30 system colours.
const QList<ColorBoxEntry> &colorBoxEntries();

// A colour constant's display name: "cl" dropped and a space before every capital but the
// first ("clGradientActiveCaption" gives "Gradient Active Caption").
QString nameFromColorConstant(const QString &constant);
