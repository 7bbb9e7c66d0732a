// SPDX-License-Identifier: GPL-3.0-or-later
// The eight colours of the Skin section as the editor and its highlighter show them.
#pragma once

#include "base/Colors.h"

#include <array>

class ConfigFile;
class Editor;

// Colour N of the array is Skin/Color(N+1).
using SkinColors = std::array<TColor, 8>;

// Background and right-margin line, font colour, reserved words, strings, numbers, comments,
// selection background and selected text, in that order. The font itself stays.
void applySkinColors(Editor &edit, const SkinColors &colors);

// Skin/Color1 .. Color8 as stored, each with its default.
SkinColors readSkinColors(const ConfigFile &config);
