// SPDX-License-Identifier: GPL-3.0-or-later
// What a compile of several files passes to the compiler and lays out in the work directory: the
// arguments, the link to the document's folder, the copies of units changed in other tabs and
// the compiled units that go with them.
#include "compiler/CompileFolders.h"
#include "documents/OpenTabCopies.h"
#include "tests/support/DocumentsFolder.h"
#include "tests/support/TestFiles.h"
#include "workdir/WorkDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

// Checks how a compile of several files is set up, from the options to the compiler's argument
// list and the folders in the work directory. The path tested runs from the changed tabs, through
// the copies written for them, to options that name those copies, the linked document folder and a
// unit folder, and then to the arguments built from those options. Most tests use a real work
// directory, made afresh for each one, and look at what is on disk after the call. The document
// folders are shared by all the tests and outlive each of them. The macro lets the options be a
// column of a data-driven test.
Q_DECLARE_METATYPE(CompileOptions)

class TestCompileFolders : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and every data row, and cleanup() after each,
    // even a failed one. No test can therefore lean on units, copies or links left by another.
    void init() { m_work.create(); }
    void cleanup() { m_work.remove(); }

    // Each row gives the options and the complete expected list, so order and count matter as well
    // as content. The paths are plain text here; nothing is created for them. An option left empty
    // must add no argument at all, as the first row shows with just the mode and the source.
    void arguments_data()
    {
        QTest::addColumn<CompileOptions>("options");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << CompileOptions{} << QStringList{"-Mtp", "/w/source.pas"};
        QTest::newRow("Polish") << CompileOptions{"/p/lib/messages-pl.msg", {}, {}, {}}
                                << QStringList{"-Mtp", "-Fr/p/lib/messages-pl.msg", "/w/source.pas"};
        QTest::newRow("untitled") << CompileOptions{{}, {}, {}, "/w/units/untitled"}
                                  << QStringList{"-Mtp", "-FU/w/units/untitled", "/w/source.pas"};
        // Both folders are given for units and for includes. The copies stand ahead of the
        // document's folder so that a changed tab is found before its older file on disk. The
        // space in "a b" stays unquoted, because each argument is its own list item.
        QTest::newRow("copies first, then the folder")
            << CompileOptions{"/m.msg", "/w/open/a b", "/w/folders/a b", "/w/units/a b"}
            << QStringList{"-Mtp", "-Fr/m.msg", "-Fu/w/open/a b", "-Fi/w/open/a b", "-Fu/w/folders/a b",
                           "-Fi/w/folders/a b", "-FU/w/units/a b", "/w/source.pas"};
        // The fifth value asks for debugging, which adds three arguments straight after the mode;
        // "-O-" turns optimisation off.
        QTest::newRow("for the debugger") << CompileOptions{{}, {}, "/w/folders/a", "/w/units/a-debug", true}
                                          << QStringList{"-Mtp", "-g", "-gw3", "-O-", "-Fu/w/folders/a", "-Fi/w/folders/a",
                                                         "-FU/w/units/a-debug", "/w/source.pas"};
        // The kit's folders are passed for units only, with no "-Fi", and in the order given.
        // Their place ahead of "-Fu/w/folders/a" means a unit in the document's folder can't stand
        // in for one of the kit's with the same name.
        QTest::newRow("the kit's units before the folder's")
            << CompileOptions{{}, {}, "/w/folders/a", {}, false, {"/p/lib/rtl/", "/p/lib/graph/"}}
            << QStringList{"-Mtp", "-Fu/p/lib/rtl/", "-Fu/p/lib/graph/", "-Fu/w/folders/a", "-Fi/w/folders/a", "/w/source.pas"};
        QTest::newRow("Free Pascal's mode")
            << CompileOptions{{}, {}, {}, {}, false, {}, {}, CompilerMode::FreePascal}
            << QStringList{"-Mfpc", "/w/source.pas"};
        // The last two values add "-Cn", which leaves out linking, and "-FE", the folder for the
        // program; units still go to the "-FU" folder.
        QTest::newRow("Object Pascal's mode, not linked, the program's folder given")
            << CompileOptions{{}, {}, {}, "/w/mode-check/units", false, {}, {}, CompilerMode::ObjectPascal, true, "/w/mode-check"}
            << QStringList{"-Mobjfpc", "-Cn", "-FU/w/mode-check/units", "-FE/w/mode-check", "/w/source.pas"};
    }
    void arguments()
    {
        QFETCH(CompileOptions, options);
        QFETCH(QStringList, arguments);
        QCOMPARE(compilerArguments(options, "/w/source.pas"), arguments);
    }

    // One name is derived from the document's folder and used under "units", "open" and "folders"
    // alike. It has to be the same on every call, or compiled units would not be found again, and
    // different for different folders, or units of the same name would mix.
    void foldersOfEachDocumentFolderAreTheirOwn()
    {
        const QString a = unitOutputFolder(m_work, "/home/u/a"), b = unitOutputFolder(m_work, "/home/u/b");
        QVERIFY(a != b);
        QCOMPARE(QFileInfo(a).path(), m_work.filePath("units"));
        QCOMPARE(unitOutputFolder(m_work, "/home/u/a"), a);
        // Without a document folder there is nothing to derive a name from, so a fixed one is
        // used.
        QCOMPARE(unitOutputFolder(m_work, {}), m_work.filePath("units/untitled"));
        QCOMPARE(QFileInfo(openTabFolder(m_work, "/home/u/a")).fileName(), QFileInfo(a).fileName());
        QCOMPARE(QFileInfo(documentFolderLink(m_work, "/home/u/a")).fileName(), QFileInfo(a).fileName());
        // The debugger's compiles have units of their own, and copies for them.
        const QString debugged = unitOutputFolder(m_work, "/home/u/a", true);
        QCOMPARE(debugged, a + "-debug");
        QCOMPARE(QFileInfo(openTabFolder(m_work, "/home/u/a", true)).fileName(), QFileInfo(debugged).fileName());
        QCOMPARE(unitOutputFolder(m_work, {}, true), m_work.filePath("units/untitled-debug"));
        // So do the modes but Turbo Pascal's, whose units keep their old names.
        QCOMPARE(unitOutputFolder(m_work, "/home/u/a", false, CompilerMode::TurboPascal), a);
        QCOMPARE(unitOutputFolder(m_work, "/home/u/a", false, CompilerMode::FreePascal), a + "-fpc");
        // The mode's suffix comes before the debugger's: name, "-objfpc", "-debug".
        QCOMPARE(unitOutputFolder(m_work, "/home/u/a", true, CompilerMode::ObjectPascal), a + "-objfpc-debug");
        QCOMPARE(openTabFolder(m_work, "/home/u/a", false, CompilerMode::FreePascal),
                 m_work.filePath("open/" + QFileInfo(a).fileName() + "-fpc"));
    }

    void prepareUntitledAndTitled()
    {
        const QString program = m_program.path();
        // With no document there is no link and no folder of copies, but the unit folder is still
        // made, since the compiler is given it for output.
        const CompileOptions untitled = prepareCompile(m_work, "/p/", {}, false, {});
        QCOMPARE(untitled.messageFile, QString());
        QCOMPARE(untitled.documentFolder, QString());
        QCOMPARE(untitled.openTabFolder, QString());
        QVERIFY(QFileInfo(untitled.unitOutputFolder).isDir());

        const QString document = m_documents.write("zad/prog.pas", "program p;");
        const CompileOptions titled = prepareCompile(m_work, "/p/", document, true, {{"mojmodul.pas", "unit x;"}});
        QCOMPARE(titled.messageFile, QStringLiteral("/p/lib/messages-pl.msg"));
        QVERIFY(titled.documentFolder.startsWith(m_work.path() + "/folders/"));
        QCOMPARE(QFileInfo(titled.documentFolder).symLinkTarget(), m_documents.path("zad"));
        QCOMPARE(readFileBytes(titled.openTabFolder + "/mojmodul.pas"), QByteArray("unit x;"));
        QVERIFY(QFileInfo(titled.unitOutputFolder).isDir());
        // Whatever was planted at the link's place is replaced, not followed.
        QVERIFY(QFile::remove(titled.documentFolder));
        QVERIFY(QFile::link(m_program.path(), titled.documentFolder));
        // This call passes no copies, so it also has to clear out mojmodul.pas from the call
        // before. A copy left there would go on hiding the file on disk.
        prepareCompile(m_work, "/p/", document, true, {});
        QCOMPARE(QFileInfo(titled.documentFolder).symLinkTarget(), m_documents.path("zad"));
        QCOMPARE(QDir(titled.openTabFolder).entryList(QDir::Files), QStringList());
        // Replacing the link must remove the link alone and leave the folder it pointed to.
        QVERIFY(QFileInfo(program).isDir());

        // For the debugger: the same folder searched, its own units and copies.
        const CompileOptions debugged = prepareCompile(m_work, "/p/", document, true, {{"mojmodul.pas", "unit y;"}}, true);
        QVERIFY(debugged.debugging);
        QCOMPARE(debugged.documentFolder, titled.documentFolder);
        QCOMPARE(debugged.unitOutputFolder, titled.unitOutputFolder + "-debug");
        QVERIFY(QFileInfo(debugged.unitOutputFolder).isDir());
        QCOMPARE(readFileBytes(debugged.openTabFolder + "/mojmodul.pas"), QByteArray("unit y;"));
        // Still empty after the debugger's copy was written, so the two kinds of compile don't
        // share copies.
        QCOMPARE(QDir(titled.openTabFolder).entryList(QDir::Files), QStringList());

        // In another mode: the same folder searched, the mode's own units and copies.
        const CompileOptions modern =
            prepareCompile(m_work, "/p/", document, true, {{"mojmodul.pas", "unit z;"}}, false, CompilerMode::FreePascal);
        QCOMPARE(modern.mode, CompilerMode::FreePascal);
        QCOMPARE(modern.documentFolder, titled.documentFolder);
        QCOMPARE(modern.unitOutputFolder, titled.unitOutputFolder + "-fpc");
        QVERIFY(QFileInfo(modern.unitOutputFolder).isDir());
        QCOMPARE(readFileBytes(modern.openTabFolder + "/mojmodul.pas"), QByteArray("unit z;"));
        // The debugger's copy keeps "unit y;" although the same unit was just placed for another
        // mode.
        QCOMPARE(readFileBytes(debugged.openTabFolder + "/mojmodul.pas"), QByteArray("unit y;"));
    }

    void linksPlantedForTheFoldersAreNotFollowed()
    {
        const QString document = m_documents.write("zad/prog.pas", "program p;");
        // The links are planted before the first prepareCompile(), while these names are still
        // free; QFile::link() fails on a name already taken.
        for (const char *folder : {"units", "open", "folders"})
            QVERIFY(QFile::link(m_program.path(), m_work.filePath(folder)));
        const CompileOptions options = prepareCompile(m_work, "/p/", document, false, {{"mojmodul.pas", "unit x;"}});
        for (const char *folder : {"units", "open", "folders"}) {
            QVERIFY(!QFileInfo(m_work.filePath(folder)).isSymLink());
            QVERIFY(QFileInfo(m_work.filePath(folder)).isDir());
        }
        // An empty listing proves nothing was written through the links. It relies on m_program
        // staying empty in every test, as it is shared by them.
        QCOMPARE(QDir(m_program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(QFileInfo::exists(options.openTabFolder + "/mojmodul.pas"));
    }

    // A compiled unit goes when its copy comes, changes or goes, and stays while the copy stays the same.
    void copiesAndTheirCompiledUnits()
    {
        const QString copies = m_work.filePath("open/x"), units = m_work.filePath("units/x");
        QDir().mkpath(units);
        // Stands in for the compiler by leaving the pair of files a compiled unit consists of. The
        // names are lower case, while the copy below is MojModul.pas, so units must be matched to
        // copies without regard to case.
        const auto compiled = [&](const QString &unit) {
            writeFileBytes(units + "/" + unit + ".ppu", "ppu");
            writeFileBytes(units + "/" + unit + ".o", "o");
        };
        const auto present = [&] { return QDir(units).entryList(QDir::Files, QDir::Name); };
        compiled("mojmodul");
        compiled("inny");
        // The copy is new, so a unit compiled from the file on disk is out of date and goes.
        // "inny" has no copy and stays.
        placeOpenTabCopies(copies, {{"MojModul.pas", "a"}}, units);
        QCOMPARE(present(), (QStringList{"inny.o", "inny.ppu"}));
        QCOMPARE(QDir(copies).entryList(QDir::Files), QStringList{"MojModul.pas"});

        compiled("mojmodul");
        const QDateTime written = QFileInfo(copies + "/MojModul.pas").lastModified();
        placeOpenTabCopies(copies, {{"MojModul.pas", "a"}}, units);
        QCOMPARE(present(), (QStringList{"inny.o", "inny.ppu", "mojmodul.o", "mojmodul.ppu"}));
        // An unchanged copy is not even rewritten. A newer time on the source could make the
        // compiler build the unit again for nothing.
        QCOMPARE(QFileInfo(copies + "/MojModul.pas").lastModified(), written);

        placeOpenTabCopies(copies, {{"MojModul.pas", "b"}, {"stale.inc", "c"}}, units);
        QCOMPARE(present(), (QStringList{"inny.o", "inny.ppu"}));
        QCOMPARE(readFileBytes(copies + "/MojModul.pas"), QByteArray("b"));

        compiled("mojmodul");
        // With its copy gone, the unit has to be built from the file on disk again, so the one
        // compiled from the copy goes too.
        placeOpenTabCopies(copies, {{"stale.inc", "c"}}, units);
        QCOMPARE(present(), (QStringList{"inny.o", "inny.ppu"}));
        QCOMPARE(QDir(copies).entryList(QDir::Files), QStringList{"stale.inc"});
    }

    void copyThatCannotBeWrittenIsAnError()
    {
        const QString copies = m_work.filePath("open/x");
        // A folder with something in it takes the copy's name, so the file can't be created,
        // whatever the user's rights. Only the start of the message is compared, as the rest gives
        // the reason.
        QDir().mkpath(copies + "/mojmodul.pas/inside");
        QVERIFY(errorOf([&] { placeOpenTabCopies(copies, {{"mojmodul.pas", "a"}}, m_work.filePath("units/x")); })
                    .startsWith("Cannot create file \"" + copies + "/mojmodul.pas\". "));
    }

    // Which other tabs the compile reads in place of their files, and in which code page.
    void tabsReadInPlaceOfTheirFiles()
    {
        DocumentState state;
        const QString folder = m_documents.path("zad");
        // The file on disk always holds "na dysku", so a result with other text must come from the
        // buffer. An empty name makes an untitled tab, and a null buffer means none is written.
        const auto tab = [&](int position, const QString &name, bool modified, DiskFormat format, const QByteArray &buffer) {
            Tab &tab = state.tabs[position];
            tab.fileName = name.isEmpty() ? QString() : m_documents.write(name, "na dysku");
            tab.changed = modified;
            tab.format = format;
            if (!buffer.isNull())
                m_work.writeBuffer(position, buffer);
        };
        const DiskFormat utf8WithMark{DiskFormat::Encoding::Utf8, true, LineBreak::CrLf};
        // Of these tabs only 1 and 3 qualify: 1 is changed, and 3 is unchanged but stored as
        // UTF-8. The others fail on one point each: 0 is the active tab, 2 matches its file, 4 is
        // in another folder, 5 has no file, 6 has no buffer and 7 lies past the count of 7 passed
        // below.
        tab(0, "zad/prog.pas", true, {}, "aktywny");
        tab(1, "zad/mojmodul.pas", true, {}, "unit \xA5;");
        tab(2, "zad/czysty.pas", false, {}, "jak na dysku");
        tab(3, "zad/utf.pas", false, utf8WithMark, "\xEF\xBB\xBFunit ą;");
        tab(4, "inny/obcy.pas", true, {}, "obcy");
        tab(5, {}, true, {}, "bez tytułu");
        tab(6, "zad/bez_bufora.pas", true, {}, QByteArray());
        tab(7, "zad/poza.pas", true, {}, "za liczbą kart");
        const QMap<QString, QByteArray> copies = openTabCopies(state, 7, 0, m_work, folder);
        QCOMPARE(copies.keys(), (QStringList{"mojmodul.pas", "utf.pas"}));
        QCOMPARE(copies["mojmodul.pas"], QByteArray("unit \xA5;"));
        // The mark EF BB BF is dropped and "ą", C4 85 in UTF-8, becomes the single byte A5, as in
        // code page 852. Tab 1 already held that byte and comes through unchanged.
        QCOMPARE(copies["utf.pas"], QByteArray("unit \xA5;"));
        // The same folder by another path.
        QVERIFY(QFile::link(folder, m_documents.path("dowiazanie")));
        QCOMPARE(openTabCopies(state, 7, 0, m_work, m_documents.path("dowiazanie")).keys(), copies.keys());
        // A folder that doesn't exist matches no tab, not even the untitled one, which has no
        // folder either.
        QCOMPARE(openTabCopies(state, 7, 0, m_work, m_documents.path("nie_ma")).size(), 0);
    }

private:
    WorkDirectory m_work;
    DocumentsFolder m_documents;
    DocumentsFolder m_program;
};

// Runs without a display, as nothing here needs a window. The include below is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCompileFolders)
#include "tst_compilefolders.moc"
