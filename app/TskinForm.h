// The appearance dialog `skinForm`, created hidden at start and shown modally from "Wygląd".
#pragma once

#include <QDialog>

class TskinForm : public QDialog {
    Q_OBJECT
public:
    explicit TskinForm(QWidget *parent = nullptr);
};
