// SPDX-License-Identifier: GPL-3.0-or-later
// The text of the error box: a full stop is added when the last character sorts after ".".
#pragma once

#include <QString>

inline QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}
