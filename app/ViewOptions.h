// SPDX-License-Identifier: GPL-3.0-or-later
// The editor font as the view options apply and store it, and the compiler mode's items.
#pragma once

#include "base/Colors.h"
#include "compiler/CompilerMode.h"

class Editor;
class OutputPane;
class QMenu;
class QFont;
class QString;

// The editor takes the font with its colour; the output pane its size less 2 points.
void applyEditorFont(Editor &edit, OutputPane &memo, const QFont &font, TColor color);
// Font/Family, Font/Size and Skin/Color2, in that order; style and character set are not stored.
void storeEditorFont(const QString &configFolder, const QFont &font, TColor color);

// The mode of the checked item of a menu whose items hold a mode's name as their data ("Tryb
// kompilatora"); Turbo Pascal's when none is checked.
CompilerMode chosenCompilerMode(const QMenu &modes);
// Checks the item of that mode.
void showCompilerMode(const QMenu &modes, CompilerMode mode);
