// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ColorBox.h"

#include "base/ColorBoxEntries.h"
#include "editor/QtColors.h"

#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace {

// Fills a combo box with one entry per named colour and keeps the colour's value as the entry's
// data, so selecting and reading back go by value, not by position. The delegate fixes the row
// height and leaves the width to the style.
constexpr int itemHeight = 16;

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), itemHeight};
    }
};

QIcon swatch(TColor color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(toQColor(color));
    // Qt's outline reaches one pixel past the given size, so 15 x 11 fills the 16 x 12 pixmap
    // exactly.
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return QIcon(pixmap);
}

} // namespace

ColorBox::ColorBox(QWidget *parent) : QComboBox(parent)
{
    setItemDelegate(new FixedHeightDelegate(this));
    setIconSize(QSize(16, 12));
    for (const ColorBoxEntry &entry : colorBoxEntries())
        addItem(swatch(entry.color), entry.name, entry.color);
}

void ColorBox::setSelected(TColor color)
{
    // findData gives -1 for an unknown colour, and index -1 clears the selection.
    setCurrentIndex(findData(color));
}

TColor ColorBox::selected() const
{
    return currentIndex() < 0 ? clScrollBar : currentData().value<TColor>();
}
