// SPDX-License-Identifier: GPL-3.0-or-later
// The appearance dialog `appearanceDialog`, made by the main window when first needed and shown modally
// from "Wygląd".
#pragma once

#include "app/SkinColors.h"

#include <QDialog>
#include <array>

class ColorBox;
class Editor;
class Prompts;
class QLabel;
class QPushButton;

class AppearanceDialog : public QDialog {
    Q_OBJECT
public:
    // `configFolder` holds config.cfg; `edit` takes the accepted colours; errors go to `prompts`.
    AppearanceDialog(const QString &configFolder, Editor &edit, Prompts &prompts, QWidget *parent = nullptr);

    std::array<QLabel *, 8> labels;
    // ColorBox1 .. ColorBox8.
    std::array<ColorBox *, 8> colorBoxes;
    QPushButton *accept;
    QPushButton *defaultButton;

    void setVisible(bool visible) override;

public slots:
    // Every showing, once shown: placed at the screen's middle, the boxes reloaded from config.cfg.
    void firstShown();
    // Writes Color1 .. Color8, then applies them; a failed write applies nothing.
    void acceptClick();
    // The defaults into the boxes; nothing written or applied.
    void defaultClick();

private:
    static QPoint screenMiddle();
    SkinColors boxColors() const;
    void setBoxColors(const SkinColors &colors);

    QString m_configFolder;
    Editor &m_edit;
    Prompts &m_prompts;
};
