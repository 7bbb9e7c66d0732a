// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ViewOptions.h"

#include "app/ConfigFile.h"
#include "editor/Editor.h"
#include "editor/OutputPane.h"

#include <QAction>
#include <QMenu>

void applyEditorFont(Editor &edit, OutputPane &memo, const QFont &font, TColor color)
{
    edit.setFont(font, color);
    // A font sized in pixels has pointSize() -1, so this needs points: 10 gives 8.
    memo.setFontSize(font.pointSize() - 2);
}

void storeEditorFont(const QString &configFolder, const QFont &font, TColor color)
{
    ConfigFile config(configFolder);
    config.setFontFamily(font.family());
    config.setFontSize(font.pointSize());
    config.setSkinColor(2, color);
}

CompilerMode chosenCompilerMode(const QMenu &modes)
{
    for (const QAction *item : modes.actions())
        if (item->isChecked())
            return compilerModeNamed(item->data().toString());
    return CompilerMode::TurboPascal;
}

void showCompilerMode(const QMenu &modes, CompilerMode mode)
{
    for (QAction *item : modes.actions())
        if (item->data().toString() == compilerModeName(mode))
            item->setChecked(true);
}
