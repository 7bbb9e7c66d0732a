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

// 16 standard, 4 extended and 30 system colours, named in Polish.
const QList<ColorBoxEntry> &colorBoxEntries();
