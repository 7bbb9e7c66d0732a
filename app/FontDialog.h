// SPDX-License-Identifier: GPL-3.0-or-later
// The font dialog "Czcionka": face, style, size 10 to 110, underline, strike-out and colour.
#pragma once

#include "base/Colors.h"

#include <QDialog>
#include <QFont>

class ColorBox;
class QCheckBox;
class QLabel;
class QListWidget;
class QSpinBox;

class FontDialog : public QDialog {
    Q_OBJECT
public:
    FontDialog(const QFont &font, TColor color, QWidget *parent = nullptr);

    // The choice as it stands: face, style, size and effects; the colour apart.
    QFont chosenFont() const;
    TColor chosenColor() const;

    static constexpr int minimumSize = 10;
    static constexpr int maximumSize = 110;

    QListWidget *faces;
    QListWidget *styles;
    QSpinBox *size;
    QListWidget *sizes;
    QCheckBox *strikeOut;
    QCheckBox *underline;
    ColorBox *color;
    QLabel *sample;

private:
    void showSample();
};
