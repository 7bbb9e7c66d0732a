// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own icon, compiled into the executable, for the windows and dialogs.
#pragma once

#include <QIcon>

// The icon in the sizes drawn for it (48 and 256 pixels); Qt scales between them.
QIcon applicationIcon();
