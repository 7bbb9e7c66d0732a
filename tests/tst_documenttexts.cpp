// SPDX-License-Identifier: GPL-3.0-or-later
// The tab set's notes in the output pane and its questions: every value put in at once, the
// Polish plural of the count, a name's bytes shown as they are.
#include "documents/DocumentTexts.h"

#include <QtTest>

// Compares the Polish sentences of the notes and questions with their whole expected text, so a
// wrong letter, quote or plural ending fails. Qt Test feeds the rows of a _data function one by
// one to the function of the same name. Names holding %1, %2 or %3 run through the notes, because
// chained arg() calls would take such a mark for the place of the next value. No widget is made,
// so no application object is needed.
class TestDocumentTexts : public QObject {
    Q_OBJECT
private slots:
    void charactersNotes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("saved");
        QTest::newRow("one, a name holding %2") << "/home/ola/zad%2.pas" << 1
            << "W pliku „zad%2.pas” zapisano 1 znak spoza strony kodowej 852 jako _ (w wierszu 7).";
        QTest::newRow("few, a name holding %1") << "%1%3.pas" << 3
            << "W pliku „%1%3.pas” zapisano 3 znaki spoza strony kodowej 852 jako _ (pierwszy w wierszu 7).";
        QTest::newRow("many") << "a.pas" << 5
            << "W pliku „a.pas” zapisano 5 znaków spoza strony kodowej 852 jako _ (pierwszy w wierszu 7).";
        // 13 ends in 3 as 3 itself does, but 12 to 14 are the exception to the rule that a last
        // digit of 2 to 4 takes "znaki".
        QTest::newRow("12 to 14 take many") << "a.pas" << 13
            << "W pliku „a.pas” zapisano 13 znaków spoza strony kodowej 852 jako _ (pierwszy w wierszu 7).";
        QTest::newRow("22 takes few") << "a.pas" << 22
            << "W pliku „a.pas” zapisano 22 znaki spoza strony kodowej 852 jako _ (pierwszy w wierszu 7).";
        // The exception goes by the last two digits: 112 leaves 12 and takes "znaków", while 22
        // takes "znaki".
        QTest::newRow("112 takes many") << "a.pas" << 112
            << "W pliku „a.pas” zapisano 112 znaków spoza strony kodowej 852 jako _ (pierwszy w wierszu 7).";
    }
    void charactersNotes()
    {
        QFETCH(QString, path);
        QFETCH(int, count);
        QFETCH(QString, saved);
        QCOMPARE(replacedOnSaveNote(path, count, 7), saved);
        // Without a fourth argument the text names 852; with 1250 nothing but that number may
        // differ. replace() changes its string in place, hence the copy.
        QCOMPARE(replacedOnSaveNote(path, count, 7, 1250), QString(saved).replace(QStringLiteral("852"), QStringLiteral("1250")));
    }

    void limitNotes()
    {
        QCOMPARE(tabLimitNote({"/a/b%1.pas", "c.pas"}),
                 QStringLiteral("Można otworzyć najwyżej 50 kart: nie otwarto „b%1.pas”, „c.pas”."));
        QCOMPARE(newTabLimitNote(), QStringLiteral("Można otworzyć najwyżej 50 kart: nie utworzono nowego dokumentu."));
        // The two numbers are declined apart: 49 takes "plików", 52 takes "pliki".
        QCOMPARE(argumentLimitNote(52),
                 QStringLiteral("Z wiersza poleceń można otworzyć najwyżej 49 plików: podano 52 pliki, nie otwarto żadnego."));
    }

    // The questions before a document is closed name it in the pane's quotes.
    void saveQuestions()
    {
        QCOMPARE(closeQuestion("/a/b%1.pas"), QStringLiteral("Czy chcesz zapisać „b%1.pas” przed zamknięciem?"));
        QCOMPARE(quitQuestion("/a/b.pas"), QStringLiteral("Czy chcesz zapisać „b.pas”?"));
        QCOMPARE(quitQuestion({}), QStringLiteral("Czy chcesz zapisać „Bez tytułu”?"));
    }

    void shownBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << QByteArray("a.pas") << "a.pas";
        QTest::newRow("UTF-8 letters") << QByteArray("\xC5\xBC\xC3\xB3\xC5\x82w.pas") << "żółw.pas";
        // 0xB1 can only continue a UTF-8 sequence and no lead byte comes before it, so it is
        // escaped.
        QTest::newRow("Latin-2 letter") << QByteArray("zad\xB1.pas") << "zad\\xB1.pas";
        // The first C5 needs a continuation byte but meets another C5, so it alone is escaped; the
        // second C5 and 82 make ł.
        QTest::newRow("cut sequence, then a whole one") << QByteArray("\xC5\xC5\x82") << "\\xC5ł";
        // C0 AF would be "/" spelt in two bytes, which UTF-8 forbids, so both are escaped.
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << "\\xC0\\xAF";
    }
    void shownBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        // The leading :: picks the free function; the bare name would find this test method.
        QCOMPARE(::shownBytes(bytes), shown);
    }
};

QTEST_APPLESS_MAIN(TestDocumentTexts)
#include "tst_documenttexts.moc"
