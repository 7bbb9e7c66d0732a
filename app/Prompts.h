// Every question and dialog the main window puts to the user goes through this interface,
// so that tests can answer them.
#pragma once

#include "base/Colors.h"

#include <QString>

class QFont;

class Prompts {
public:
    virtual ~Prompts() = default;

    // The error box: the text under the caption "Vornik", error icon, one OK button.
    virtual void showError(const QString &text) = 0;

    // The font dialog on `font` and `color`: true with both changed to the choice when it is
    // confirmed, false with both as they were when it is cancelled.
    virtual bool chooseFont(QFont &font, TColor &color) = 0;
};
