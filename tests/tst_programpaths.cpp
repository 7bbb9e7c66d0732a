// SPDX-License-Identifier: GPL-3.0-or-later
// Where the compiled program is written, the folder it runs in and the name it is shown by.
#include "compiler/ProgramPaths.h"

#include <QDir>
#include <QtTest>

// Checks three functions that turn a document's path into the executable's path, the title and the
// working folder. They are given strings and the rows create no files, so Windows paths can be
// tested on any platform. An empty document path stands for an untitled document.
class TestProgramPaths : public QObject {
    Q_OBJECT
private slots:
    void executableNextToTheDocument_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("executable");
        QTest::newRow("pas") << "/home/ala/Prace/zad1.pas" << "" << "/home/ala/Prace/zad1";
        QTest::newRow("pas, exe suffix") << "C:/Prace/zad1.pas" << ".exe" << "C:/Prace/zad1.exe";
        QTest::newRow("two letters") << "/p/prog.pp" << "" << "/p/prog";
        QTest::newRow("two letters, exe suffix") << "/p/prog.pp" << ".exe" << "/p/prog.exe";
        QTest::newRow("text file") << "/p/notatki.txt" << ".exe" << "/p/notatki.exe";
        QTest::newRow("only the last dot") << "/p/zad.1.pas" << "" << "/p/zad.1";
        // Without an extension to cut off, the result would be the source itself, so ".bin" is
        // added. The next row gets the same answer: ".exe" is not used even where it would give a
        // different name.
        QTest::newRow("no extension") << "/p/prog" << "" << "/p/prog.bin";
        QTest::newRow("no extension, exe suffix") << "/p/prog" << ".exe" << "/p/prog.bin";
        // The dot is looked for in the file name alone; cutting at the last dot of the whole path
        // would give "/p/v1".
        QTest::newRow("a dot in the folder only") << "/p/v1.0/prog" << "" << "/p/v1.0/prog.bin";
        // A leading dot belongs to the name, so ".pas" counts as a file without an extension.
        QTest::newRow("a leading dot only") << "/p/.pas" << "" << "/p/.pas.bin";
        // Replacing the extension gives "C:/p/zad.exe", which differs from the source by case
        // alone and is the same file on a case-insensitive file system. The whole name is kept and
        // ".bin" appended, so the source is not overwritten.
        QTest::newRow("the executable would be the source") << "C:/p/zad.EXE" << ".exe" << "C:/p/zad.EXE.bin";
        // Removing the dot already gives a name other than the source's, so no ".bin" is needed.
        QTest::newRow("trailing dot") << "/p/zad." << "" << "/p/zad";
        QTest::newRow("relative") << "zad1.pas" << "" << "zad1";
    }
    void executableNextToTheDocument()
    {
        QFETCH(QString, document);
        QFETCH(QString, suffix);
        QFETCH(QString, executable);
        QCOMPARE(executablePathFor(document, suffix), executable);
    }

    void titleOfTheStartedProgram_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("title");
        QTest::newRow("untitled") << "" << "Bez tytułu";
        QTest::newRow("pas") << "/home/ala/Prace/zad1.pas" << "zad1";
        QTest::newRow("Polish letters and blanks") << "/p/Mój rysunek.PAS" << "Mój rysunek";
        QTest::newRow("only the last dot") << "/p/zad.1.pas" << "zad.1";
        QTest::newRow("no extension") << "/p/prog" << "prog";
        QTest::newRow("a dot in the folder only") << "/p/v1.0/prog" << "prog";
        // Follows the same rule for dots as the executable, but without ".bin": a title cannot
        // overwrite anything.
        QTest::newRow("a leading dot only") << "/p/.pas" << ".pas";
        QTest::newRow("trailing dot") << "/p/zad." << "zad";
        QTest::newRow("relative") << "zad1.pas" << "zad1";
    }
    void titleOfTheStartedProgram()
    {
        QFETCH(QString, document);
        QFETCH(QString, title);
        QCOMPARE(programTitleFor(document), title);
    }

    void workingDirectory_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("folder");
        QTest::newRow("document") << "/home/ala/Prace/zad.pas" << "/opt/vornik/" << "/home/ala/Prace";
        // The trailing separator is dropped except where it is the whole path, since an empty
        // string would not name the root.
        QTest::newRow("root keeps its separator") << "/zad.pas" << "/opt/vornik/" << "/";
        QTest::newRow("untitled") << "" << "/opt/vornik/" << "/opt/vornik";
        QTest::newRow("untitled, program in the root") << "" << "/" << "/";
        // The expected value is built from the current directory at run time, because a relative
        // document has to give an absolute folder.
        QTest::newRow("relative") << "Prace/zad.pas" << "/opt/vornik/" << QDir::currentPath() + "/Prace";
        // Qt reads a path that begins with ":" as one of its resources.
        QTest::newRow("relative, beginning with a colon")
            << ":Prace/zad.pas" << "/opt/vornik/" << QDir::currentPath() + "/:Prace";
    }
    void workingDirectory()
    {
        QFETCH(QString, document);
        QFETCH(QString, programFolder);
        QFETCH(QString, folder);
        QCOMPARE(programWorkingDirectory(document, programFolder), folder);
    }
};

QTEST_GUILESS_MAIN(TestProgramPaths)
#include "tst_programpaths.moc"
