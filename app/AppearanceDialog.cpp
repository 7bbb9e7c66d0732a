// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppearanceDialog.h"

#include "app/ColorBox.h"
#include "app/ConfigFile.h"
#include "app/FramePosition.h"
#include "base/ErrorGuard.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

struct Row {
    const char *caption;
    int labelTop;
    int boxTop;
};

const Row rows[8] = {
    {"Kolor tła:", 8, 4},
    {"Kolor czcionki zwykłej:", 32, 28},
    {"Czcionka (program, begin itp)", 56, 52},
    {"Kolor łańcuchów ('tekst'):", 80, 76},
    {"Kolor liczb:", 104, 100},
    {"Kolor komentarzy:", 128, 124},
    {"Kolor tła zaznaczenia:", 152, 148},
    {"Kolor zaznaczonego tekstu:", 176, 172},
};

// The client area of the designed 295 x 265 outer size inside a Windows sizeable frame.
constexpr QSize clientSize(287, 238);
// Where the design puts the colour boxes, and the least room between a label and its box.
constexpr int boxLeft = 152, labelGap = 4;

// The dialog's design font, 8-point "MS Sans Serif", is narrower than what it is commonly
// replaced with; the labels fit beside their boxes in the metric-compatible Arial substitute.
QFont designFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSize(8);
    return font;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, QRect place)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    // Neither button closes the dialog: neither may be its default.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

SkinColors defaultColors()
{
    SkinColors colors;
    for (int n = 1; n <= 8; ++n)
        colors[std::size_t(n - 1)] = defaultSkinColor(n);
    return colors;
}

} // namespace

AppearanceDialog::AppearanceDialog(const QString &configFolder, Editor &edit, Prompts &prompts, QWidget *parent)
    : QDialog(parent), m_configFolder(configFolder), m_edit(edit), m_prompts(prompts)
{
    setObjectName(QStringLiteral("skinForm"));
    setWindowTitle(QStringLiteral("Wygląd"));
    setModal(true);
    setFont(designFont());
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const QString number = QString::number(i + 1);
        auto *label = new QLabel(QString::fromUtf8(rows[i].caption), this);
        label->setObjectName(QStringLiteral("Label") + number);
        label->move(8, rows[i].labelTop);
        label->adjustSize();
        labels[i] = label;
        auto *box = new ColorBox(this);
        box->setObjectName(QStringLiteral("ColorBox") + number);
        colorBoxes[i] = box;
    }
    // The design's places were made for a narrower font: the boxes stand right of the widest
    // label, and the dialog widens by what they moved.
    int labelsRight = 0;
    for (const QLabel *label : labels)
        labelsRight = std::max(labelsRight, label->geometry().right() + 1);
    const int shift = std::max(0, labelsRight + labelGap - boxLeft);
    for (std::size_t i = 0; i < std::size(rows); ++i)
        colorBoxes[i]->setGeometry(boxLeft + shift, rows[i].boxTop, 129, 22);
    resize(clientSize + QSize(shift, 0));
    accept = button(this, "accept", QStringLiteral("Akceptuj"), QRect(184 + shift, 200, 100, 25));
    defaultButton = button(this, "default", QStringLiteral("Domyślne"), QRect(4, 200, 100, 25));
    // Tab order: the eight boxes, then "Akceptuj", then "Domyślne".
    QList<QWidget *> order(colorBoxes.begin(), colorBoxes.end());
    order << accept << defaultButton;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    setBoxColors(defaultColors());
    connect(accept, &QPushButton::clicked, this, [this] { runGuarded(m_prompts, [&] { acceptClick(); }); });
    connect(defaultButton, &QPushButton::clicked, this, [this] { runGuarded(m_prompts, [&] { defaultClick(); }); });
}

QPoint AppearanceDialog::screenMiddle()
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    return {screen.width() / 2 - 143, screen.height() / 2 - 118};
}

void AppearanceDialog::setVisible(bool visible)
{
    const bool showing = visible && !isVisible();
    // Before its native window exists a move places the frame's corner, which saves the
    // first showing a jump; firstShown places it again once shown.
    if (showing && !windowHandle())
        move(screenMiddle());
    QDialog::setVisible(visible);
    if (showing)
        runGuarded(m_prompts, [&] { firstShown(); });
}

void AppearanceDialog::firstShown()
{
    const ConfigFile config(m_configFolder);
    moveFrameTo(*this, screenMiddle());
    setBoxColors(readSkinColors(config));
}

void AppearanceDialog::acceptClick()
{
    const SkinColors colors = boxColors();
    ConfigFile config(m_configFolder);
    for (int n = 1; n <= 8; ++n)
        config.setSkinColor(n, colors[std::size_t(n - 1)]);
    applySkinColors(m_edit, colors);
}

void AppearanceDialog::defaultClick()
{
    setBoxColors(defaultColors());
}

SkinColors AppearanceDialog::boxColors() const
{
    SkinColors colors;
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = colorBoxes[i]->selected();
    return colors;
}

void AppearanceDialog::setBoxColors(const SkinColors &colors)
{
    for (std::size_t i = 0; i < colors.size(); ++i)
        colorBoxes[i]->setSelected(colors[i]);
}
