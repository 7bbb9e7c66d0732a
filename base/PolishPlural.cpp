// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/PolishPlural.h"

QStringView countedNounForm(qint64 count, QStringView one, QStringView few, QStringView many)
{
    const qint64 lastTwo = count % 100, last = count % 10;
    // 22 ends in 2 and is few; 112 also ends in 2, but its last two digits are 12, so it is many.
    const bool isFew = last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14);
    // One is matched by the whole count, not its last digit: 21 and 101 take many.
    return count == 1 ? one : isFew ? few : many;
}

QString countedNoun(int count, QStringView one, QStringView few, QStringView many)
{
    return QString::number(count) + QLatin1Char(' ') + countedNounForm(count, one, few, many).toString();
}
