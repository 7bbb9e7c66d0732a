// SPDX-License-Identifier: GPL-3.0-or-later
// The real dialogs behind the prompts: the open and save dialogs' settings and memory, and the
// Yes/No/Cancel question, answered as a user would.
#include "app/QtPrompts.h"
#include "tests/support/TestFiles.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

namespace {

// Runs `answer` on the modal dialog that `ask` opens, once it is shown.
template <typename Dialog, typename Answer, typename Ask> auto whenShown(Answer &&answer, Ask &&ask)
{
    // The zero timer is queued before ask() blocks and fires in the nested event loop of the modal
    // dialog. The answer therefore runs while ask() is still on the stack, and the captured
    // references are valid. If no modal dialog of the expected type is up, qFatal ends the whole
    // run instead of leaving it stuck.
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget()))
            answer(*dialog);
        else
            qFatal("no modal dialog was shown");
    });
    // ask() returns only when the dialog closes, so each answer has to accept, reject or click its
    // way out.
    return ask();
}

// Types the names into the dialog's file name box and confirms it, as a user would.
void typeAndAccept(QFileDialog &dialog, const QString &names)
{
    // This is the object name of the line edit inside Qt's own file dialog widget.
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->setText(names);
    // Return confirms the dialog. If that raises a message box, the box runs its own event loop
    // inside this call, which returns only after the box is closed.
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

// The test functions share one temporary folder, so files written by one are still there for the
// next.
class TestQtPrompts : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and data row; a failure here skips that function.
    void init() { QVERIFY(m_dir.isValid()); }

    void openDialog()
    {
        writeFileBytes(m_dir.filePath("a.pas"), "a");
        writeFileBytes(m_dir.filePath("b.txt"), "b");
        QtPrompts prompts;
        QStringList filters;
        QString selectedFilter, suffix;
        // The starting values differ from the expected ones (a zero mode is AnyFile, not
        // ExistingFiles), so a setting that is never read out fails the comparison.
        QFileDialog::FileMode mode{};
        bool grip = false;
        // The answer only copies the settings out and they are compared after the dialog has
        // closed, because a failing QCOMPARE returns just from the function it stands in.
        const QStringList chosen = whenShown<QFileDialog>(
            [&](QFileDialog &dialog) {
                filters = dialog.nameFilters();
                selectedFilter = dialog.selectedNameFilter();
                mode = dialog.fileMode();
                suffix = dialog.defaultSuffix();
                grip = dialog.isSizeGripEnabled();
                dialog.setDirectory(m_dir.path());
                // Several names are typed in quotes, separated by a blank. b.txt comes first and
                // does not match the selected *.pas filter, so the result shows that typed order
                // is kept and that the filter does not limit typed names.
                typeAndAccept(dialog, "\"b.txt\" \"a.pas\"");
            },
            [&] { return prompts.openFiles(); });
        QCOMPARE(filters, (QStringList{"Vornik (*.pas)", "Pliki Pascala (*.pas *.pp *.inc)", "Pliki tekstowe (*.txt)",
                                       "Wszystkie pliki (*)"}));
        QCOMPARE(selectedFilter, filters.first());
        QCOMPARE(mode, QFileDialog::ExistingFiles);
        QCOMPARE(suffix, QStringLiteral("pas"));
        QVERIFY(grip);
        QCOMPARE(chosen, (QStringList{m_dir.filePath("b.txt"), m_dir.filePath("a.pas")}));

        // The same prompts object is used again, as its memory of the folder is what is tested.
        // join turns the list into the QString the helper expects; an empty list gives an empty
        // string.
        nextUseStartsThereAndCancels([&] { return prompts.openFiles().join(""); });
    }

    // The Pascal files' filter lists a program's units and include files beside it, and no others.
    void openDialogListsPascalFiles()
    {
        // A folder of its own, since files left in m_dir by other tests would change the count of
        // rows.
        const QString folder = m_dir.filePath(QStringLiteral("pascal"));
        QVERIFY(QDir().mkpath(folder));
        for (const char *name : {"prog.pas", "modul.pp", "stale.inc", "notatki.txt"})
            writeFileBytes(folder + '/' + name, "x");
        QtPrompts prompts;
        QStringList listed;
        whenShown<QFileDialog>(
            [&](QFileDialog &dialog) {
                // Closes the dialog on every way out, including the early return of a failed
                // check; otherwise openFiles() would never return.
                const auto closing = qScopeGuard([&] { dialog.reject(); });
                dialog.setDirectory(folder);
                dialog.selectNameFilter(QStringLiteral("Pliki Pascala (*.pas *.pp *.inc)"));
                auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
                QVERIFY(view);
                // The file system model fills in the background, so the rows arrive only as events
                // are processed. The macro polls until three of the four files are listed,
                // notatki.txt being filtered out.
                QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 3);
                for (int row = 0; row < 3; ++row)
                    listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
            },
            [&] { return prompts.openFiles(); });
        // Sorting makes the comparison independent of the order in which the view shows the rows.
        listed.sort();
        QCOMPARE(listed, (QStringList{"modul.pp", "prog.pas", "stale.inc"}));
    }

    // The warning is a second modal box above the file dialog, so a second timer answers it. That
    // timer has to be queued before Return is pressed, as the key click does not return while the
    // box is up.
    void openDialogAdmitsExistingFilesOnly()
    {
        QtPrompts prompts;
        bool warned = false, stillOpen = false;
        const QStringList chosen = whenShown<QFileDialog>(
            [&](QFileDialog &dialog) {
                dialog.setDirectory(m_dir.path());
                // The dialog says the file is missing and stays open.
                QTimer::singleShot(0, [&] {
                    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                        warned = true;
                        box->accept();
                    }
                });
                typeAndAccept(dialog, "missing.pas");
                // Read after the warning has closed and before reject(), which hides the dialog in
                // any case.
                stillOpen = dialog.isVisible();
                dialog.reject();
            },
            [&] { return prompts.openFiles(); });
        QVERIFY(warned);
        QVERIFY(stillOpen);
        QVERIFY(chosen.isEmpty());
    }

    void saveDialog()
    {
        QtPrompts prompts;
        QStringList filters;
        const QString path = whenShown<QFileDialog>(
            [&](QFileDialog &dialog) {
                filters = dialog.nameFilters();
                dialog.setDirectory(m_dir.path());
                typeAndAccept(dialog, "program");
            },
            [&] { return prompts.saveFile(); });
        QCOMPARE(filters, (QStringList{"Vornik (*.pas)", "Plik tekstowy (*.txt)", "Wszystkie pliki (*)"}));
        // The typed name "program" has no suffix, so the result also shows that "pas" was added.
        QCOMPARE(path, m_dir.filePath("program.pas"));

        // An existing file is confirmed first.
        writeFileBytes(m_dir.filePath("old.pas"), "old");
        QString confirmation;
        // No folder is set this time: "old" leads to old.pas in m_dir only because the first use
        // left the dialog there.
        const QString replaced = whenShown<QFileDialog>(
            [&](QFileDialog &dialog) {
                QTimer::singleShot(0, [&] {
                    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                        confirmation = box->text();
                        // Without the Yes the file dialog would stay open and saveFile() would not
                        // return.
                        box->button(QMessageBox::Yes)->click();
                    }
                });
                typeAndAccept(dialog, "old");
            },
            [&] { return prompts.saveFile(); });
        QVERIFY2(confirmation.contains("old.pas"), qPrintable(confirmation));
        QCOMPARE(replaced, m_dir.filePath("old.pas"));

        nextUseStartsThereAndCancels([&] { return prompts.saveFile(); });
    }

    void question_data()
    {
        QTest::addColumn<bool>("noForAll"); // the question with "Nie dla wszystkich"
        QTest::addColumn<QString>("press");
        QTest::addColumn<Prompts::Answer>("answer");
        // Two kinds of question by four ways to answer give eight rows; the ninth, below, presses
        // the button that only one kind has.
        for (const bool noForAll : {false, true}) {
            const char *kind = noForAll ? "with Nie dla wszystkich" : "Yes, No, Cancel";
            QTest::addRow("%s: Yes", kind) << noForAll << "yes" << Prompts::Answer::Yes;
            QTest::addRow("%s: No", kind) << noForAll << "no" << Prompts::Answer::No;
            QTest::addRow("%s: Cancel", kind) << noForAll << "cancel" << Prompts::Answer::Cancel;
            QTest::addRow("%s: closing the box", kind) << noForAll << "escape" << Prompts::Answer::Cancel;
        }
        QTest::newRow("Nie dla wszystkich") << true << "no for all" << Prompts::Answer::NoForAll;
    }
    void question()
    {
        QFETCH(bool, noForAll);
        QFETCH(QString, press);
        QFETCH(Prompts::Answer, answer);
        QtPrompts prompts;
        QString caption, text;
        QMessageBox::Icon icon{};
        QMessageBox::StandardButtons buttons;
        QString noForAllText;
        const Prompts::Answer given = whenShown<QMessageBox>(
            [&](QMessageBox &box) {
                caption = box.windowTitle();
                text = box.text();
                icon = box.icon();
                buttons = box.standardButtons();
                // button() returns null for a button the box does not have, so the text is read
                // only where the button is expected.
                if (noForAll)
                    noForAllText = box.button(QMessageBox::NoToAll)->text();
                if (press == "escape")
                    QTest::keyClick(&box, Qt::Key_Escape);
                else
                    box.button(press == "yes"          ? QMessageBox::Yes
                               : press == "no"         ? QMessageBox::No
                               : press == "no for all" ? QMessageBox::NoToAll
                                                       : QMessageBox::Cancel)
                        ->click();
            },
            [&] {
                const QString question = QStringLiteral("Czy chcesz zapisać „a.pas”?");
                return noForAll ? prompts.askYesNoForAllCancel(question) : prompts.askYesNoCancel(question);
            });
        QCOMPARE(given, answer);
        QCOMPARE(caption, QStringLiteral("Vornik"));
        QCOMPARE(text, QStringLiteral("Czy chcesz zapisać „a.pas”?"));
        QCOMPARE(icon, QMessageBox::Question);
        // NoButton is zero and adds nothing to the set, so an extra button in the plain question
        // would fail here.
        QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                              | (noForAll ? QMessageBox::NoToAll : QMessageBox::NoButton));
        QCOMPARE(noForAllText, noForAll ? QStringLiteral("Nie dla wszystkich") : QString());
    }

    void lineNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<std::optional<int>>("answer");
        QTest::newRow("a line") << "4" << false << std::optional<int>(4);
        QTest::newRow("the last line") << "5" << false << std::optional<int>(5);
        // The spin box refuses a key that would make its text invalid, so the offered 2 stays and
        // Return gives 2.
        QTest::newRow("past the end: not taken") << "9" << false << std::optional<int>(2);
        QTest::newRow("not a number: not taken") << "x" << false << std::optional<int>(2);
        QTest::newRow("Escape") << "4" << true << std::optional<int>();
    }
    void lineNumber()
    {
        QFETCH(QString, typed);
        QFETCH(bool, escape);
        QFETCH(std::optional<int>, answer);
        QtPrompts prompts;
        QString caption, label;
        int minimum = 0, maximum = 0, offered = 0;
        const std::optional<int> given = whenShown<QInputDialog>(
            [&](QInputDialog &dialog) {
                caption = dialog.windowTitle();
                label = dialog.labelText();
                minimum = dialog.intMinimum();
                maximum = dialog.intMaximum();
                offered = dialog.intValue();
                auto *field = dialog.findChild<QSpinBox *>();
                QVERIFY(field);
                // The typed digit has to replace the offered 2. Without the selection "4" would
                // join it as 24 or 42, past the maximum of 5, and be refused.
                field->selectAll();
                QTest::keyClicks(field, typed);
                QTest::keyClick(field, escape ? Qt::Key_Escape : Qt::Key_Return);
            },
            [&] { return prompts.askLineNumber(2, 5); });
        QCOMPARE(given, answer);
        QCOMPARE(caption, QStringLiteral("Przejdź do wiersza"));
        QCOMPARE(label, QStringLiteral("Numer wiersza (1–5):"));
        QCOMPARE(minimum, 1);
        QCOMPARE(maximum, 5);
        QCOMPARE(offered, 2);
    }

private:
    // The dialog's next use starts in the folder of the last one; cancelling it gives nothing.
    template <typename Ask> void nextUseStartsThereAndCancels(Ask &&ask)
    {
        QString folder;
        const QString cancelled = whenShown<QFileDialog>(
            [&](QFileDialog &dialog) {
                // The folder is read before anything is chosen, so it is the one the dialog opened
                // with.
                folder = dialog.directory().path();
                dialog.reject();
            },
            ask);
        QCOMPARE(folder, m_dir.path());
        QVERIFY(cancelled.isEmpty());
    }

    QTemporaryDir m_dir;
};

// This main creates a QApplication, which the dialogs need.
QTEST_MAIN(TestQtPrompts)
#include "tst_qtprompts.moc"
