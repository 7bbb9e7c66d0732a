#include "app/QtPrompts.h"

#include "app/ErrorBoxText.h"
#include "app/FontDialog.h"

#include <QMessageBox>

void QtPrompts::showError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Vornik"), errorBoxText(text),
                    QMessageBox::Ok, m_parent);
    box.exec();
}

bool QtPrompts::chooseFont(QFont &font, TColor &color)
{
    FontDialog dialog(font, color, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = dialog.chosenFont();
    color = dialog.chosenColor();
    return true;
}
