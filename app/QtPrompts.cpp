// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QtPrompts.h"

#include "app/DialogFocus.h"
#include "app/ErrorBoxText.h"
#include "app/FontDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

namespace {

// "Pliki Pascala" shows the units and include files that a program reads beside it.
// "Wszystkie pliki" is every file: "*" here, since "*.*" would miss names without a dot.
const QString allFiles = QStringLiteral("Wszystkie pliki (*)");

// Made on first use and kept, so that it starts where its last use ended.
QFileDialog &keptFileDialog(QPointer<QFileDialog> &kept, QWidget *parent, const char *name,
                            QFileDialog::AcceptMode acceptMode, QFileDialog::FileMode fileMode,
                            const QStringList &filters)
{
    // The settings below are applied only when the dialog is made, so a later call with other
    // filters or modes would not change a kept one. The QPointer turns null if the parent has
    // destroyed the dialog, and the next use then makes a new one.
    if (!kept) {
        kept = new QFileDialog(parent);
        kept->setObjectName(QString::fromLatin1(name));
        kept->setAcceptMode(acceptMode);
        kept->setFileMode(fileMode);
        kept->setNameFilters(filters);
        kept->selectNameFilter(filters.first());
        // A name typed without a suffix gets this one: "prog" comes back as "prog.pas".
        kept->setDefaultSuffix(QStringLiteral("pas"));
        kept->setSizeGripEnabled(true);
    }
    return *kept;
}

} // namespace

QtPrompts::~QtPrompts()
{
    // Without a parent nothing else deletes these two. If the parent went first and took them
    // along, the pointers are already null and delete does nothing.
    delete m_open;
    delete m_save;
}

int QtPrompts::run(QDialog &dialog)
{
    // The meaning of the result depends on the dialog: a message box gives the value of the button
    // pressed, the others Accepted or Rejected. It is kept while the focus is handed back, which
    // happens whatever the answer was.
    const int result = dialog.exec();
    returnFocusAfterDialog(m_focusAfterDialogs);
    return result;
}

void QtPrompts::showError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Vornik"), errorBoxText(text),
                    QMessageBox::Ok, m_parent);
    run(box);
}

QFileDialog &QtPrompts::openDialog()
{
    // ExistingFiles lets the user pick several files at once, hence the list that openFiles
    // returns. The first filter is the one selected at the start.
    return keptFileDialog(m_open, m_parent, "open", QFileDialog::AcceptOpen, QFileDialog::ExistingFiles,
                          {QStringLiteral("Vornik (*.pas)"), QStringLiteral("Pliki Pascala (*.pas *.pp *.inc)"),
                           QStringLiteral("Pliki tekstowe (*.txt)"), allFiles});
}

QFileDialog &QtPrompts::saveDialog()
{
    return keptFileDialog(m_save, m_parent, "save", QFileDialog::AcceptSave, QFileDialog::AnyFile,
                          {QStringLiteral("Vornik (*.pas)"), QStringLiteral("Plik tekstowy (*.txt)"), allFiles});
}

QStringList QtPrompts::openFiles()
{
    QFileDialog &dialog = openDialog();
    // Cancelling gives an empty list, not an error.
    return run(dialog) == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString QtPrompts::saveFile()
{
    QFileDialog &dialog = saveDialog();
    // The emptiness check guards the first() below; both cases give the caller an empty path.
    if (run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

Prompts::Answer QtPrompts::askYesNoCancel(const QString &text)
{
    return askSaving(text, false);
}

Prompts::Answer QtPrompts::askYesNoForAllCancel(const QString &text)
{
    return askSaving(text, true);
}

// Builds the box behind both saving questions; noForAll alone decides whether the fourth button,
// and so the NoForAll answer, can occur.
Prompts::Answer QtPrompts::askSaving(const QString &text, bool noForAll)
{
    QApplication::beep();
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    if (noForAll)
        buttons |= QMessageBox::NoToAll;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Vornik"), text, buttons, m_parent);
    // The button exists only when it was asked for above, so its text is set under the same
    // condition.
    if (noForAll)
        box.button(QMessageBox::NoToAll)->setText(QStringLiteral("Nie dla wszystkich"));
    // Esc and the window's close box count as Cancel, and the default branch below also turns any
    // unexpected result into Cancel, so none is taken for a No.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (run(box)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::NoToAll:
        return Answer::NoForAll;
    default:
        return Answer::Cancel;
    }
}

bool QtPrompts::askYesNo(const QString &text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Vornik"), text, QMessageBox::Yes | QMessageBox::No,
                    m_parent);
    // With no Cancel here, dismissing the box means No, and the function returns false.
    box.setEscapeButton(QMessageBox::No);
    return run(box) == QMessageBox::Yes;
}

bool QtPrompts::chooseFont(QFont &font, TColor &color)
{
    FontDialog dialog(font, color, m_parent);
    // The caller's font and color are assigned only past this check, both together.
    if (run(dialog) != QDialog::Accepted)
        return false;
    font = dialog.chosenFont();
    color = dialog.chosenColor();
    return true;
}

std::optional<int> QtPrompts::askLineNumber(int currentLine, int lineCount)
{
    QInputDialog dialog(m_parent);
    dialog.setObjectName(QStringLiteral("goToLine"));
    dialog.setWindowTitle(QStringLiteral("Przejdź do wiersza"));
    dialog.setLabelText(QStringLiteral("Numer wiersza (1–%1):").arg(lineCount));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(1, std::max(lineCount, 1));
    dialog.setIntValue(currentLine);
    dialog.setOkButtonText(QStringLiteral("Przejdź"));
    dialog.setCancelButtonText(QStringLiteral("Anuluj"));
    // Wide enough for its caption in the window manager's title bar: the dialog fits its
    // layout, so the field sets the width.
    if (auto *field = dialog.findChild<QSpinBox *>())
        field->setMinimumWidth(260);
    if (run(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.intValue();
}

std::optional<QString> QtPrompts::askWatchExpression(const QString &initial)
{
    QInputDialog dialog(m_parent);
    dialog.setObjectName(QStringLiteral("watchExpression"));
    dialog.setWindowTitle(QStringLiteral("Obserwuj wyrażenie"));
    dialog.setLabelText(QStringLiteral("Wyrażenie:"));
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("Obserwuj"));
    dialog.setCancelButtonText(QStringLiteral("Anuluj"));
    if (auto *field = dialog.findChild<QLineEdit *>())
        field->setMinimumWidth(260);
    // An expression of blanks alone counts as cancelled. Otherwise the outer blanks are dropped: "
    // x + 1 " is returned as "x + 1".
    if (run(dialog) != QDialog::Accepted || dialog.textValue().trimmed().isEmpty())
        return std::nullopt;
    return dialog.textValue().trimmed();
}
