// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Colors.h"

#include <array>

namespace {

// GetSysColor's defaults on Windows 10, by system-colour index.
constexpr std::array<quint32, 31> windows10Palette = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x0078D7, 0xF0F0F0,
};

} // namespace

quint32 colorToRgb(TColor color)
{
    const auto value = quint32(color);
    // Only the low byte is the index: 0xFF00000D is entry 13, 0x0078D7; an index past 30 gives
    // black.
    if ((value & 0xFF000000u) == 0xFF000000u) {
        const quint32 index = value & 0xFFu;
        return index < windows10Palette.size() ? windows10Palette[index] : 0x000000;
    }
    // 0xF0CAA6 becomes 0xA6CAF0; a top byte other than FF is dropped.
    const quint32 r = value & 0xFF, g = (value >> 8) & 0xFF, b = (value >> 16) & 0xFF;
    return (r << 16) | (g << 8) | b;
}
