// SPDX-License-Identifier: GPL-3.0-or-later
// Colour values as the settings store them: 0x00BBGGRR, 0xFF0000nn for a system colour, clNone.
#pragma once

#include <QtGlobal>

using TColor = qint32;

constexpr TColor systemColor(int index) { return TColor(0xFF000000u | quint32(index)); }

constexpr TColor clScrollBar = systemColor(0);
constexpr TColor clWindow = systemColor(5);
constexpr TColor clWindowText = systemColor(8);
constexpr TColor clHighlight = systemColor(13);
constexpr TColor clHighlightText = systemColor(14);
constexpr TColor clBtnFace = systemColor(15);
constexpr TColor clGrayText = systemColor(17);
constexpr TColor clBtnText = systemColor(18);
constexpr TColor clHotLight = systemColor(26);
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBlack = 0x000000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clOlive = 0x008080;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clNone = 0x1FFFFFFF;

// The colour to draw as 0xRRGGBB. System colours come from the Windows 10 default palette,
// so that a stored system colour looks the same on every platform.
quint32 colorToRgb(TColor color);
