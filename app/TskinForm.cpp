#include "app/TskinForm.h"

TskinForm::TskinForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("skinForm"));
    setWindowTitle(QStringLiteral("Wygląd"));
}
