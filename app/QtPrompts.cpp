#include "app/QtPrompts.h"

#include "app/ErrorBoxText.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// "Wszystkie pliki" is every file: "*" here, since "*.*" would miss names without a dot.
const QString allFiles = QStringLiteral("Wszystkie pliki (*)");

QFileDialog *makeFileDialog(QWidget *parent, const QStringList &filters)
{
    auto *dialog = new QFileDialog(parent);
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters.first());
    dialog->setDefaultSuffix(QStringLiteral("pas"));
    dialog->setSizeGripEnabled(true);
    return dialog;
}

} // namespace

QtPrompts::~QtPrompts()
{
    delete m_open;
    delete m_save;
}

void QtPrompts::showError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Vornik"), errorBoxText(text),
                    QMessageBox::Ok, m_parent);
    box.exec();
}

QFileDialog &QtPrompts::openDialog()
{
    if (!m_open) {
        m_open = makeFileDialog(m_parent, {QStringLiteral("Vornik (*.pas)"), QStringLiteral("Pliki Tekstowe (*.txt)"), allFiles});
        m_open->setObjectName(QStringLiteral("open"));
        m_open->setAcceptMode(QFileDialog::AcceptOpen);
        m_open->setFileMode(QFileDialog::ExistingFiles);
    }
    return *m_open;
}

QFileDialog &QtPrompts::saveDialog()
{
    if (!m_save) {
        m_save = makeFileDialog(m_parent, {QStringLiteral("Vornik (*.pas)"), QStringLiteral("Plik tekstowy (*.txt)"), allFiles});
        m_save->setObjectName(QStringLiteral("save"));
        m_save->setAcceptMode(QFileDialog::AcceptSave);
        m_save->setFileMode(QFileDialog::AnyFile);
    }
    return *m_save;
}

QStringList QtPrompts::openFiles()
{
    QFileDialog &dialog = openDialog();
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString QtPrompts::saveFile()
{
    QFileDialog &dialog = saveDialog();
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

Prompts::Answer QtPrompts::askYesNoCancel(const QString &text)
{
    QApplication::beep();
    QMessageBox box(QMessageBox::Question, QStringLiteral("Zapisywanie..."), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_parent);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}
