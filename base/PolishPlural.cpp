// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/PolishPlural.h"

QString countedNoun(int count, QStringView one, QStringView few, QStringView many)
{
    const int lastTwo = count % 100, last = count % 10;
    const bool isFew = last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14);
    const QStringView noun = count == 1 ? one : isFew ? few : many;
    return QString::number(count) + QLatin1Char(' ') + noun.toString();
}
