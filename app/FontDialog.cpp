// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FontDialog.h"

#include "app/ColorBox.h"
#include "editor/QtColors.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Lets the user pick a face, style, size, effects and colour, with a sample that follows each
// change. The constructor fills every control from the given font and colour, and only then
// connects signals, so filling triggers no redraw while later controls are still missing. After
// that the widgets hold the whole state: chosenFont() and chosenColor() read them afresh, and
// showSample() paints what those two return. The size spin box and the size list drive each other,
// the spin box being the one that chosenFont() reads.
struct Style {
    const char *caption;
    bool bold;
    bool italic;
};

// The order is fixed by the row formula in the constructor, bold * 2 + italic, and chosenFont()
// uses the list row as an index here. Reordering the entries breaks both.
const Style fontStyles[] = {
    {"Normalny", false, false},
    {"Kursywa", false, true},
    {"Pogrubiony", true, false},
    {"Pogrubiona kursywa", true, true},
};

// Shortcuts only: the spin box also takes sizes between these, such as 13. Each entry must lie
// within minimumSize and maximumSize, or the spin box would clamp it when picked.
const int listedSizes[] = {10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72, 110};

// The editor draws every font at fixed pitch, so only fixed-pitch faces are offered; the
// held face comes first when the system lists it under no name of its own ("Courier New"
// stands for a substitute).
QStringList offeredFaces(const QString &held)
{
    QStringList faces;
    for (const QString &family : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(family) || QFontDatabase::isPrivateFamily(family))
            continue;
        // A face that several foundries make is listed once, without the foundry.
        const QString face = family.section(QLatin1String(" ["), 0, 0);
        if (!faces.contains(face))
            faces << face;
    }
    // The result thus contains the held face in every case, so the constructor's selectText() has
    // a row to select.
    if (!faces.contains(held))
        faces.prepend(held);
    return faces;
}

// Text that is not in the list leaves the current item as it was.
void selectText(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    if (!found.isEmpty())
        list->setCurrentItem(found.first());
}

// Adding the field to the layout moves it under the returned box, whatever parent it was created
// with.
QWidget *labelled(const QString &caption, QWidget *field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(caption, box);
    label->setBuddy(field);
    layout->addWidget(label);
    layout->addWidget(field);
    return box;
}

} // namespace

FontDialog::FontDialog(const QFont &font, TColor fontColor, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fontDialog"));
    setWindowTitle(QStringLiteral("Czcionka"));

    faces = new QListWidget(this);
    faces->setObjectName(QStringLiteral("faces"));
    faces->addItems(offeredFaces(font.family()));
    selectText(faces, font.family());

    styles = new QListWidget(this);
    styles->setObjectName(QStringLiteral("styles"));
    for (const Style &style : fontStyles)
        styles->addItem(QString::fromUtf8(style.caption));
    // Row of fontStyles: bold alone gives 2, bold with italic gives 2 + 1 = 3.
    styles->setCurrentRow(int(font.bold()) * 2 + int(font.italic()));

    size = new QSpinBox(this);
    size->setObjectName(QStringLiteral("size"));
    // The range goes first, since a spin box stops at 99 by default and would cut 110. A font
    // sized in pixels reports -1 points, which is raised to 10.
    size->setRange(minimumSize, maximumSize);
    size->setValue(font.pointSize());
    sizes = new QListWidget(this);
    sizes->setObjectName(QStringLiteral("sizes"));
    for (int points : listedSizes)
        sizes->addItem(QString::number(points));
    // Reads the spin box rather than the font, so a clamped size selects the row really in use.
    selectText(sizes, QString::number(size->value()));
    auto *sizeColumn = new QWidget(this);
    auto *sizeLayout = new QVBoxLayout(sizeColumn);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->addWidget(size);
    sizeLayout->addWidget(sizes);

    auto *effects = new QGroupBox(QStringLiteral("Efekty"), this);
    strikeOut = new QCheckBox(QStringLiteral("Przekreślenie"), effects);
    strikeOut->setObjectName(QStringLiteral("strikeOut"));
    strikeOut->setChecked(font.strikeOut());
    underline = new QCheckBox(QStringLiteral("Podkreślenie"), effects);
    underline->setObjectName(QStringLiteral("underline"));
    underline->setChecked(font.underline());
    color = new ColorBox(effects);
    color->setObjectName(QStringLiteral("color"));
    color->setSelected(fontColor);
    auto *effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(strikeOut);
    effectsLayout->addWidget(underline);
    effectsLayout->addWidget(labelled(QStringLiteral("Kolor"), color, effects));

    auto *sampleBox = new QGroupBox(QStringLiteral("Przykład"), this);
    sample = new QLabel(QStringLiteral("AaBbĄąŻż"), sampleBox);
    sample->setObjectName(QStringLiteral("sample"));
    sample->setAlignment(Qt::AlignCenter);
    sample->setAutoFillBackground(true);
    // A fixed size keeps large fonts, up to 110 points, from stretching the dialog.
    sample->setFixedSize(220, 60);
    auto *sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(sample);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("ok"));
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(labelled(QStringLiteral("Czcionka"), faces, this), 0, 0);
    grid->addWidget(labelled(QStringLiteral("Styl czcionki"), styles, this), 0, 1);
    grid->addWidget(labelled(QStringLiteral("Rozmiar"), sizeColumn, this), 0, 2);
    grid->addWidget(effects, 1, 0);
    grid->addWidget(sampleBox, 1, 1, 1, 2);
    grid->addWidget(buttons, 2, 0, 1, 3);

    // The text is empty when the list loses its current item; toInt() would then give 0 and the
    // size would drop to 10.
    connect(sizes, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            size->setValue(text.toInt());
    });
    // The loop between the two ends by itself, as setting an unchanged value or row emits nothing.
    // Typing 13 finds no row, so the list stays put and the 13 stands.
    connect(size, &QSpinBox::valueChanged, this, [this](int points) { selectText(sizes, QString::number(points)); });
    connect(faces, &QListWidget::currentRowChanged, this, &FontDialog::showSample);
    connect(styles, &QListWidget::currentRowChanged, this, &FontDialog::showSample);
    connect(size, &QSpinBox::valueChanged, this, &FontDialog::showSample);
    connect(strikeOut, &QCheckBox::toggled, this, &FontDialog::showSample);
    connect(underline, &QCheckBox::toggled, this, &FontDialog::showSample);
    connect(color, &QComboBox::currentIndexChanged, this, &FontDialog::showSample);
    showSample();
}

QFont FontDialog::chosenFont() const
{
    // Starts from the application's default font, so attributes without a control here are not
    // carried over from the font passed in.
    QFont font;
    if (const QListWidgetItem *face = faces->currentItem())
        font.setFamily(face->text());
    // With no row selected currentRow() is -1, which counts as the plain style in row 0.
    const Style &style = fontStyles[std::max(0, styles->currentRow())];
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setPointSize(size->value());
    font.setUnderline(underline->isChecked());
    font.setStrikeOut(strikeOut->isChecked());
    return font;
}

TColor FontDialog::chosenColor() const
{
    return color->selected();
}

void FontDialog::showSample()
{
    sample->setFont(chosenFont());
    // Works on a copy, changing only the text colour; the sample's background role stays as it
    // was.
    QPalette palette = sample->palette();
    palette.setColor(QPalette::WindowText, toQColor(chosenColor()));
    sample->setPalette(palette);
}
