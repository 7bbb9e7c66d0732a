// SPDX-License-Identifier: GPL-3.0-or-later
// What a test sets up on an X display before it starts programs there: monitors laid out on the
// screen, keys for the letters it types.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>

// Defines the monitors on the display (a DISPLAY value), the one at primary index the primary, as
// RandR describes screens side by side; false when the server cannot.
bool defineMonitors(const QByteArray &display, const QList<QRect> &monitors, int primary);

// Gives each key symbol (X's names, "aogonek") a key of its own on the display, on keys that had
// none. Sending such a symbol then needs no key remapped for the moment, which a program that has
// just read the keyboard map may miss. False when a name is unknown or no key is free.
bool addKeySymbols(const QByteArray &display, const QList<QByteArray> &names);
