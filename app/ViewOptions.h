// SPDX-License-Identifier: GPL-3.0-or-later
// The editor font as the view options apply and store it.
#pragma once

#include "base/Colors.h"

class Editor;
class OutputPane;
class QFont;
class QString;

// The editor takes the font with its colour; the output pane its size less 2 points.
void applyEditorFont(Editor &edit, OutputPane &memo, const QFont &font, TColor color);
// Font/Family, Font/Size and Skin/Color2, in that order; style and character set are not stored.
void storeEditorFont(const QString &configFolder, const QFont &font, TColor color);
