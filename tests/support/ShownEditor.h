// SPDX-License-Identifier: GPL-3.0-or-later
// The editor alone in a shown window of its own, 600 x 400, for the tests of the editor without
// the main window.
#pragma once

#include "editor/Editor.h"

#include <QWidget>
#include <Qsci/qsciscintilla.h>

#include <memory>

struct ShownEditor {
    ShownEditor() : window(std::make_unique<QWidget>()), edit(new Editor(window.get()))
    {
        edit->widget()->resize(600, 400);
        window->show();
    }
    std::unique_ptr<QWidget> window;
    // Owned by the window.
    Editor *edit;
};
