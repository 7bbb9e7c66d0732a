// SPDX-License-Identifier: GPL-3.0-or-later
// A colour box: a drop-down list of the 50 named colours, each a swatch and its name.
#pragma once

#include "base/Colors.h"

#include <QComboBox>

class ColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColorBox(QWidget *parent = nullptr);

    // Selects the entry of that value; a colour that is not an entry selects nothing.
    void setSelected(TColor color);
    // The selected entry's value; with nothing selected the value of "Scroll Bar".
    TColor selected() const;
};
