// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ApplicationIcon.h"

// Builds a fresh icon on each call from two PNG images in the Qt resources.
QIcon applicationIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/vornik-48.png"), QSize(48, 48));
    icon.addFile(QStringLiteral(":/icons/vornik-256.png"), QSize(256, 256));
    return icon;
}
