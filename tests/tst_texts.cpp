// SPDX-License-Identifier: GPL-3.0-or-later
// The questions and notes students read, as they read them: each function that makes one against
// its literal Polish text, so that a changed word shows here and nowhere else.
#include "base/DocumentName.h"
#include "compiler/CompileCommand.h"
#include "compiler/CompileTexts.h"
#include "documents/DocumentTexts.h"
#include "documents/SessionRecovery.h"

#include <QtTest>

// One data-driven test: texts_data() calls every text function while it builds the table, then
// texts() runs once for each row. A changed word fails its own row, named after the function, and
// the other rows still run.
class TestTexts : public QObject {
    Q_OBJECT
private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("read");
        // The path has a folder so that the rows tell the two styles apart: the window title shows
        // the whole path, the questions and notes just "zadanie.pas".
        const QString path = QStringLiteral("/home/ola/zadanie.pas");

        // The column holds QString, and Qt Test converts a plain literal from UTF-8 on the way in,
        // so the Polish letters need no wrapper.
        QTest::newRow("untitledCaption") << untitledCaption() << "Bez tytułu";
        QTest::newRow("windowTitleFor, named") << windowTitleFor(path) << "Vornik - /home/ola/zadanie.pas";
        // An empty path stands for a document that has no file yet; the title then takes the same
        // words as untitledCaption().
        QTest::newRow("windowTitleFor, untitled") << windowTitleFor({}) << "Vornik - Bez tytułu";
        QTest::newRow("recoveryQuestion") << recoveryQuestion() << "Przywrócić niezapisane karty z poprzedniej sesji?";
        QTest::newRow("closeQuestion, named") << closeQuestion(path) << "Czy chcesz zapisać „zadanie.pas” przed zamknięciem?";
        QTest::newRow("closeQuestion, untitled") << closeQuestion({}) << "Czy chcesz zapisać „Bez tytułu” przed zamknięciem?";
        // Quitting asks the shorter question, without "przed zamknięciem", so the two questions
        // need separate rows.
        QTest::newRow("quitQuestion, named") << quitQuestion(path) << "Czy chcesz zapisać „zadanie.pas”?";
        QTest::newRow("quitQuestion, untitled") << quitQuestion({}) << "Czy chcesz zapisać „Bez tytułu”?";
        // The blank line parts the question from three lines that explain the answers. "Tak" loses
        // the other program's changes and "Nie" loses the tab's, so swapping these lines would
        // mislead a student into losing work.
        QTest::newRow("outsideChangeOnSaveQuestion")
            << outsideChangeOnSaveQuestion(path)
            << "Plik „zadanie.pas” zmienił inny program, odkąd go otwarto lub zapisano. Zapisać go mimo to?\n\n"
               "Tak – zapisz tekst z karty (zmiany tamtego programu przepadną).\n"
               "Nie – wczytaj do karty wersję z dysku (zmiany z karty przepadną).\n"
               "Anuluj – nie zapisuj.";
        QTest::newRow("outsideChangeQuestion")
            << outsideChangeQuestion(path) << "Plik „zadanie.pas” zmienił inny program. Wczytać go ponownie?";
        // Unlike the row above, the tab has unsaved changes here, so the text must also say that
        // reloading discards them.
        QTest::newRow("outsideChangeOverChangesQuestion")
            << outsideChangeOverChangesQuestion(path)
            << "Plik „zadanie.pas” zmienił inny program, a karta ma niezapisane zmiany. Wczytać plik ponownie? Zmiany z "
               "karty przepadną.";
        QTest::newRow("windows1250Note")
            << windows1250Note(path) << "Plik „zadanie.pas” jest w stronie kodowej 1250 (z systemu Windows): tak zostanie zapisany.";
        // The arguments are the count of replaced characters, then the line of the first one. A
        // count of 2 takes the plural "znaki".
        QTest::newRow("replacedOnSaveNote")
            << replacedOnSaveNote(path, 2, 4)
            << "W pliku „zadanie.pas” zapisano 2 znaki spoza strony kodowej 852 jako _ (pierwszy w wierszu 4).";
        QTest::newRow("linkSwappedInNote")
            << linkSwappedInNote(path)
            << "Nie zapisano pliku „zadanie.pas”: w jego miejscu stoi teraz dowiązanie symboliczne, którego nie było przy "
               "otwarciu, więc zapis trafiłby do innego pliku. Zapisz go pod inną nazwą.";
        QTest::newRow("otherUsersLinkNote")
            << otherUsersLinkNote(path)
            << "Nie zapisano pliku „zadanie.pas”: to dowiązanie symboliczne innego użytkownika w folderze, do którego każdy "
               "może pisać; mogło zostać podstawione. Zapisz go pod inną nazwą.";
        QTest::newRow("danglingLinkNote")
            << danglingLinkNote(path)
            << "Nie zapisano pliku „zadanie.pas”: to dowiązanie symboliczne wskazuje plik, którego nie ma, a zapis "
               "utworzyłby go w innym miejscu. Zapisz go pod inną nazwą.";
        // Several paths are joined with a comma and a space, each cut down to its file name.
        QTest::newRow("tabLimitNote")
            << tabLimitNote({path, QStringLiteral("b.pas")}) << "Można otworzyć najwyżej 50 kart: nie otwarto „zadanie.pas”, „b.pas”.";
        QTest::newRow("newTabLimitNote") << newTabLimitNote() << "Można otworzyć najwyżej 50 kart: nie utworzono nowego dokumentu.";
        // The limit for arguments is 49, one below the 50 tabs of the notes above. Going over it
        // opens nothing at all, instead of the first 49 files.
        QTest::newRow("argumentLimitNote")
            << argumentLimitNote(60) << "Z wiersza poleceń można otworzyć najwyżej 49 plików: podano 60 plików, nie otwarto żadnego.";
        // A lone 0xB1 byte is not valid UTF-8, so the name cannot be shown as text. The note
        // spells the byte as the four characters \xB1, which is why the expected literal doubles
        // the backslash.
        QTest::newRow("unnamedArgumentNote")
            << unnamedArgumentNote("zad\xB1.pas")
            << "Nie można otworzyć „zad\\xB1.pas”: nazwa pliku nie jest poprawnym tekstem UTF-8; zmień ją, aby otworzyć plik.";
        QTest::newRow("programCompiledNote, named")
            << programCompiledNote(false)
            << "Program został skompilowany poprawnie. Plik wykonywalny (exe) znajduje się w katalogu z programem.";
        // True means an untitled program: with no folder of its own, its executable is reported in
        // the compiler's folder, not the program's.
        QTest::newRow("programCompiledNote, untitled")
            << programCompiledNote(true)
            << "Program został skompilowany poprawnie. Plik wykonywalny (exe) znajduje się w katalogu z kompilatorem.";
        QTest::newRow("programCompiledAndStartedNote") << programCompiledAndStartedNote() << "Program został skompilowany poprawnie.";
        QTest::newRow("unitCompiledNote") << unitCompiledNote("mojmodul") << "Moduł mojmodul został skompilowany poprawnie.";
        // With an empty list the second line says that no open program uses the module; the row
        // below has two names and gets the list instead. The first line is the same in both.
        QTest::newRow("unitRunsThroughProgramsNote, none")
            << unitRunsThroughProgramsNote("mojmodul", {})
            << "Moduł mojmodul nie jest programem i nie uruchamia się sam: uruchamia się program, który go używa (uses "
               "mojmodul).\nŻaden otwarty program nie używa modułu mojmodul.";
        QTest::newRow("unitRunsThroughProgramsNote, two")
            << unitRunsThroughProgramsNote("mojmodul", {QStringLiteral("a.pas"), QStringLiteral("b.pas")})
            << "Moduł mojmodul nie jest programem i nie uruchamia się sam: uruchamia się program, który go używa (uses "
               "mojmodul).\nOtwarte programy, które go używają: a.pas, b.pas.";
        // Both notes are called on the class itself, so no CompileCommand object has to be built
        // for them.
        QTest::newRow("CompileCommand::runningNote") << CompileCommand::runningNote() << "Trwa kompilacja... Ctrl+F2 (Przerwij) ją przerywa.";
        QTest::newRow("CompileCommand::stoppedNote") << CompileCommand::stoppedNote() << "Kompilacja została przerwana.";
    }
    void texts()
    {
        QFETCH(QString, made);
        QFETCH(QString, read);
        QCOMPARE(made, read);
    }
};

// No application object is created: these functions just build strings and the test needs no event
// loop.
QTEST_APPLESS_MAIN(TestTexts)
#include "tst_texts.moc"
