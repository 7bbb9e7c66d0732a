// SPDX-License-Identifier: GPL-3.0-or-later
// A count with its noun in the form Polish gives it after that number.
#pragma once

#include <QString>
#include <QStringView>

// The count, a space and the noun: `one` after 1; `few` after 2–4, 22–24, 32–34 … but not after
// 12–14; `many` after every other count (0, 5–21, 25–31 …). "1 znak", "3 znaki", "12 znaków".
QString countedNoun(int count, QStringView one, QStringView few, QStringView many);

// The noun alone in the form that count takes.
QStringView countedNounForm(qint64 count, QStringView one, QStringView few, QStringView many);
