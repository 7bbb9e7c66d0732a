// SPDX-License-Identifier: GPL-3.0-or-later
// Which open programs use a unit: what Ctrl+F9 and F8 on a unit name, since a unit runs only
// inside a program.
#pragma once

#include "documents/DocumentState.h"

#include <QByteArray>
#include <QStringList>

class WorkDirectory;

// The shown names (documentShownName) of the tabs but the active one whose text, read from its
// buffer, is a program whose uses clause names the unit (in any letter case), in tab order.
QStringList programTabsUsing(const DocumentState &state, int tabCount, int activePosition, const WorkDirectory &work,
                             const QByteArray &unitName);
