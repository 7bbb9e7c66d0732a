#include "app/QtPrompts.h"

#include "app/ErrorBoxText.h"

#include <QMessageBox>

void QtPrompts::showError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Vornik"), errorBoxText(text),
                    QMessageBox::Ok, m_parent);
    box.exec();
}
