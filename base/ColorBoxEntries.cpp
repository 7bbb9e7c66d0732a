// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ColorBoxEntries.h"

namespace {

struct Definition {
    TColor value;
    const char *name;
    // The constant for a system colour whose name the colour-name table lacks.
    const char *unnamedConstant = nullptr;
};

// Values are 0x00BBGGRR; system colours 0xFF000000 plus their index.
const Definition definitions[] = {
    {0x000000, "Black"},
    {0x000080, "Maroon"},
    {0x008000, "Green"},
    {0x008080, "Olive"},
    {0x800000, "Navy"},
    {0x800080, "Purple"},
    {0x808000, "Teal"},
    {0x808080, "Gray"},
    {0xC0C0C0, "Silver"},
    {0x0000FF, "Red"},
    {0x00FF00, "Lime"},
    {0x00FFFF, "Yellow"},
    {0xFF0000, "Blue"},
    {0xFF00FF, "Fuchsia"},
    {0xFFFF00, "Aqua"},
    {0xFFFFFF, "White"},

    {0xC0DCC0, "Money Green"},
    {0xF0CAA6, "Sky Blue"},
    {0xF0FBFF, "Cream"},
    {0xA4A0A0, "Medium Gray"},

    {systemColor(10), "Active Border"},
    {systemColor(2), "Active Caption"},
    {systemColor(12), "Application Workspace"},
    {systemColor(1), "Background"},
    {systemColor(15), "Button Face"},
    {systemColor(20), "Button Highlight"},
    {systemColor(16), "Button Shadow"},
    {systemColor(18), "Button Text"},
    {systemColor(9), "Caption Text"},
    {systemColor(27), nullptr, "clGradientActiveCaption"},
    {systemColor(28), nullptr, "clGradientInactiveCaption"},
    {systemColor(17), "Gray Text"},
    {systemColor(13), "Highlight Background"},
    {systemColor(14), "Highlight Text"},
    {systemColor(26), nullptr, "clHotLight"},
    {systemColor(11), "Inactive Border"},
    {systemColor(3), "Inactive Caption"},
    {systemColor(19), "Inactive Caption Text"},
    {systemColor(24), "Info Background"},
    {systemColor(23), "Info Text"},
    {systemColor(4), "Menu Background"},
    {systemColor(30), nullptr, "clMenuBar"},
    {systemColor(29), nullptr, "clMenuHighlight"},
    {systemColor(7), "Menu Text"},
    {systemColor(0), "Scroll Bar"},
    {systemColor(21), "3D Dark Shadow"},
    {systemColor(22), "3D Light"},
    {systemColor(5), "Window Background"},
    {systemColor(6), "Window Frame"},
    {systemColor(8), "Window Text"},
};

} // namespace

QString nameFromColorConstant(const QString &constant)
{
    const QString bare = constant.startsWith(QLatin1String("cl")) ? constant.mid(2) : constant;
    QString name;
    for (qsizetype i = 0; i < bare.size(); ++i) {
        if (i > 0 && bare.at(i).isUpper())
            name += QLatin1Char(' ');
        name += bare.at(i);
    }
    return name;
}

const QList<ColorBoxEntry> &colorBoxEntries()
{
    static const QList<ColorBoxEntry> entries = [] {
        QList<ColorBoxEntry> list;
        for (const Definition &d : definitions)
            list.append({d.value, d.name ? QString::fromLatin1(d.name)
                                                 : nameFromColorConstant(QString::fromLatin1(d.unnamedConstant))});
        return list;
    }();
    return entries;
}
