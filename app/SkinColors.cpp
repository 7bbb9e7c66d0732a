// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SkinColors.h"

#include "app/ConfigFile.h"
#include "editor/Editor.h"
#include "editor/PascalLexer.h"

// Carries the eight skin colours from the configuration to the editor and its highlighter; the
// array index alone ties a stored colour to its use.
void applySkinColors(Editor &edit, const SkinColors &colors)
{
    edit.setColor(colors[0]);
    edit.setRightEdgeColor(colors[0]);
    // Passing the current font back changes only the colour.
    edit.setFont(edit.font(), colors[1]);
    PascalLexer *high = edit.highlighter();
    high->setAttributeForeground(PascalToken::Key, colors[2]);
    high->setAttributeForeground(PascalToken::String, colors[3]);
    high->setAttributeForeground(PascalToken::Number, colors[4]);
    high->setAttributeForeground(PascalToken::Comment, colors[5]);
    edit.setSelectedBackground(colors[6]);
    edit.setSelectedForeground(colors[7]);
}

SkinColors readSkinColors(const ConfigFile &config)
{
    SkinColors colors;
    // Stored numbers start at 1: Color3 lands in colors[2], the reserved words.
    for (int n = 1; n <= int(colors.size()); ++n)
        colors[std::size_t(n - 1)] = config.skinColor(n);
    return colors;
}
