// Monitors laid out on a virtual display's screen, as RandR describes two screens side by side.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>

// Defines the monitors on the display (a DISPLAY value), the one at primary index the primary;
// false when the server cannot.
bool defineMonitors(const QByteArray &display, const QList<QRect> &monitors, int primary);
