// SPDX-License-Identifier: GPL-3.0-or-later
// The names a compile's files are shown by: the mapping of the work directory's paths, the names
// of a compile, the line the locators read back, and a backtrace relayed in chunks.
#include "compiler/CompileFolders.h"
#include "compiler/CompileNames.h"
#include "terminal/BacktraceNames.h"
#include "terminal/ShownNames.h"
#include "workdir/WorkDirectory.h"

#include <QtTest>

namespace {

// Two kinds of entry are set up. A file has a short name for when it is given relatively and a
// full path for when it is given with the work directory in front. A folder, marked by its closing
// slash, has one replacement for the start of any path under it.
ShownNames exampleNames()
{
    ShownNames names(QStringLiteral("/tmp/vornik-AbC123"));
    names.add(QStringLiteral("source.pas"), QStringLiteral("zadanie.pas"), QStringLiteral("/home/ala/zadanie.pas"));
    names.add(QStringLiteral("folders/c40e06ed/"), QStringLiteral("/home/ala/"));
    names.add(QStringLiteral("ppcx64"), QStringLiteral("ppcx64"), QStringLiteral("/opt/vornik/ppcx64"));
    return names;
}

// The head, two frames with a file name and one bare address. One file is reached through the
// folder entry and one is the program's source; the bare address has nothing to replace and must
// come out as it went in.
const QByteArray backtrace = "Runtime error 200 at $000000000042E0A9\r\n"
                             "  $000000000042E0A9  DZIEL,  line 7 of folders/c40e06ed/dzielenie.pas\r\n"
                             "  $0000000000401256  main,  line 6 of source.pas\r\n"
                             "  $000000000042305C\r\n";
const QByteArray backtraceShown = "Runtime error 200 at $000000000042E0A9\r\n"
                                  "  $000000000042E0A9  DZIEL,  line 7 of /home/ala/dzielenie.pas\r\n"
                                  "  $0000000000401256  main,  line 6 of zadanie.pas\r\n"
                                  "  $000000000042305C\r\n";

} // namespace

class TestShownNames : public QObject {
    Q_OBJECT
private slots:
    // Each row is converted by a fresh exampleNames(). About half of them guard against replacing
    // too much, so a looser match would break those even while the real names still come out
    // right.
    void shown_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a message's head") << "source.pas(5,54) Błąd: Nie odnaleziono identyfikatora x"
                                          << "zadanie.pas(5,54) Błąd: Nie odnaleziono identyfikatora x";
        // Only the folder's prefix is known, not the files in it, so a bare name from that folder
        // has nothing to match.
        QTest::newRow("a unit's message stays as the compiler names it")
            << "dzielenie.pas(7,10) Error: Illegal expression" << "dzielenie.pas(7,10) Error: Illegal expression";
        QTest::newRow("the driver's last line") << "Error: /tmp/vornik-AbC123/ppcx64 returned an error exitcode"
                                                << "Error: /opt/vornik/ppcx64 returned an error exitcode";
        QTest::newRow("the linker's doubled separator") << "/tmp/vornik-AbC123//source.pas:4: undefined reference"
                                                        << "/home/ala/zadanie.pas:4: undefined reference";
        QTest::newRow("a folder's link, relative and in full")
            << "line 7 of folders/c40e06ed/dzielenie.pas, /tmp/vornik-AbC123/folders/c40e06ed/stale.inc"
            << "line 7 of /home/ala/dzielenie.pas, /home/ala/stale.inc";
        // No entry covers units/, so just the work directory's path is cut off. The same c40e06ed/
        // after folders/ would have become the user's folder.
        QTest::newRow("any other file of the work directory by its name")
            << "/tmp/vornik-AbC123/units/c40e06ed/mojmodul.o: in function" << "units/c40e06ed/mojmodul.o: in function";
        // The name must stand alone: a letter or a slash before it, or more of a name after it,
        // rules it out.
        QTest::newRow("not inside a longer name")
            << "mysource.pas /x/source.pas source.pascal source.pas.bak" << "mysource.pas /x/source.pas source.pascal source.pas.bak";
        // A full stop followed by a space ends a sentence, while one followed by letters, as in
        // source.pas.bak, continues the name.
        QTest::newRow("at the end, and before a full stop") << "w source.pas. source.pas" << "w zadanie.pas. zadanie.pas";
        QTest::newRow("another work directory is left alone") << "/tmp/vornik-XyZ789/source.pas" << "/tmp/vornik-XyZ789/source.pas";
    }
    void shown()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(exampleNames().shown(text), shown);
    }

    void readsBackWhatItWrites()
    {
        const ShownNames names = exampleNames();
        QCOMPARE(ShownNames::read(names.text()), names);
        QCOMPARE(ShownNames::read(names.text()).shown(QStringLiteral("source.pas(1)")), QStringLiteral("zadanie.pas(1)"));
        // Cut anywhere, what is whole reads and nothing else breaks.
        const QByteArray text = names.text();
        // The results are dropped on purpose: the loop tries every shorter length, from nothing to
        // one byte short, and reading and then using such a piece must not crash.
        for (qsizetype length = 0; length < text.size(); ++length)
            ShownNames::read(text.first(length)).shown(QStringLiteral("source.pas folders/c40e06ed/x"));
        QVERIFY(ShownNames::read({}).isEmpty());
    }

    void namesOfACompile()
    {
        WorkDirectory work;
        work.create();
        const QString folder = QStringLiteral("/home/ala/zadania");
        // The file is Dziel.pas but the unit in it is dzielenie, compiled as unit/dzielenie.pas.
        // The compiler's name for it must lead back to the user's file.
        const ShownNames names = compileShownNames(work, QStringLiteral("/opt/vornik/"), folder + QStringLiteral("/Dziel.pas"),
                                                   QStringLiteral("unit/dzielenie.pas"));
        // Two places in the work directory stand for the same user folder: the link to it and the
        // folder for text held in open tabs. Paths through either must be shown as that folder.
        const QString link = documentFolderLink(work, folder), copies = openTabFolder(work, folder, true);
        QCOMPARE(names.shown(QStringLiteral("dzielenie.pas(3,1) Error: x")), QStringLiteral("Dziel.pas(3,1) Error: x"));
        QCOMPARE(names.shown(work.filePath(QStringLiteral("unit/dzielenie.pas"))), folder + QStringLiteral("/Dziel.pas"));
        // Cuts the work directory and the slash after it from the link, leaving the relative form
        // in which a compiler may name the file.
        QCOMPARE(names.shown(link.mid(work.path().size() + 1) + QStringLiteral("/stale.inc")), folder + QStringLiteral("/stale.inc"));
        QCOMPARE(names.shown(copies + QStringLiteral("/inny.pas")), folder + QStringLiteral("/inny.pas"));
        QCOMPARE(names.shown(work.filePath(QStringLiteral("ppcx64"))), QStringLiteral("/opt/vornik/ppcx64"));
        // An empty document path means an unsaved document, shown by its title in place of a file
        // name.
        const ShownNames untitled = compileShownNames(work, QStringLiteral("/opt/vornik/"), {}, programSourceName());
        QCOMPARE(untitled.shown(QStringLiteral("source.pas(2) Fatal: x")), QStringLiteral("Bez tytułu(2) Fatal: x"));
        work.remove();
    }

    // The opposite direction to shown(): the document's name at the start of a message becomes
    // source.pas again. It has to be followed directly by the bracket, so zadanie.pas.bak(1) is
    // left as it is, and a document itself called source.pas comes out unchanged.
    void locatorLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("located");
        QTest::newRow("the document's message") << "zadanie.pas(5,54) Błąd: x" << "zadanie.pas" << "source.pas(5,54) Błąd: x";
        QTest::newRow("untitled") << "Bez tytułu(3) Fatal: x" << "Bez tytułu" << "source.pas(3) Fatal: x";
        QTest::newRow("another file's") << "mojmodul.pas(7,10) Błąd: x" << "zadanie.pas" << "mojmodul.pas(7,10) Błąd: x";
        QTest::newRow("a longer name") << "zadanie.pas.bak(1) x" << "zadanie.pas" << "zadanie.pas.bak(1) x";
        QTest::newRow("the compiler's own") << "source.pas(2,1) x" << "source.pas" << "source.pas(2,1) x";
    }
    void locatorLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, document);
        QFETCH(QString, located);
        // The leading :: is needed, as the test slot of the same name hides the free function
        // inside the class.
        QCOMPARE(::locatorLine(line, document), located);
    }

    // Cut at every byte, the frames are named alike; the program's own lines pass at once.
    void backtraceInChunks()
    {
        // The program's text has a "$" like the one a frame's address starts with, and no line end
        // before the report, so the head has to be recognised in the middle of a line.
        const QByteArray before = "Podaj liczbę:  $5 ";
        const QByteArray output = before + backtrace;
        for (qsizetype cut = 1; cut < output.size(); ++cut) {
            // A new relay for each cut, because it remembers between calls whether the head has
            // passed and what is still waiting.
            BacktraceNames relay(exampleNames());
            QByteArray shown = relay.convert(QByteArrayView(output).first(cut));
            // While the cut falls in the program's own text, the first chunk must come out whole.
            // Holding back at the "$" would delay a prompt the user is meant to answer.
            if (cut <= before.size())
                QCOMPARE(shown, output.first(cut));
            shown += relay.convert(QByteArrayView(output).sliced(cut));
            QCOMPARE(shown, before + backtraceShown);
        }
    }

    // The head's own line is no frame, wherever a chunk ends in it.
    void theHeadsLineIsNoFrame()
    {
        // What follows the head on the same line has the exact form of a frame and names
        // source.pas, yet must stay unchanged: frames start on the lines after it.
        const QByteArray output = "Runtime error   $0000000000401256  main,  line 6 of source.pas\r\n";
        for (qsizetype cut = 1; cut < output.size(); ++cut) {
            BacktraceNames relay(exampleNames());
            QCOMPARE(relay.convert(QByteArrayView(output).first(cut)) + relay.convert(QByteArrayView(output).sliced(cut)),
                     output);
        }
    }

    void linesBeforeTheReportAreNotTouched()
    {
        BacktraceNames relay(exampleNames());
        // A complete frame line and the start of another, but no head before them. Both pass
        // unchanged and at once, the unfinished "  $" included.
        const QByteArray own = "  $0000000000401256  main,  line 6 of source.pas\r\n  $";
        QCOMPARE(relay.convert(own), own);
        // With no names to replace, even a true backtrace passes through unchanged.
        QCOMPARE(BacktraceNames(ShownNames()).convert(backtrace), backtrace);
    }
};

QTEST_MAIN(TestShownNames)
#include "tst_shownnames.moc"
