// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's Polish message file: which messages take the translation's text, and the file the
// build made from the system's Free Pascal message files.
#include "compiler/CompilerArguments.h"
#include "compiler/CompilerMessageFile.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/TestFiles.h"

#include <QRegularExpression>

#include <cctype>
#include <QtTest>

namespace {

// The numbered lines of a message file, by number.
QMap<QByteArray, QByteArray> messagesOf(const QByteArray &file)
{
    // Inserting replaces an earlier entry, so if a number occurs twice the later line stands.
    QMap<QByteArray, QByteArray> messages;
    // A lowercase name, an equals sign and five digits. Comments and documentation do not match,
    // and of a multi-line entry only the opening line does.
    static const QRegularExpression numbered(QStringLiteral("^[a-z][a-z0-9_]*=(\\d{5})"));
    for (const QByteArray &line : file.split('\n')) {
        // The line is decoded only for matching; the map keeps its original bytes, so callers
        // compare exactly what the file holds.
        const QRegularExpressionMatch match = numbered.match(QString::fromUtf8(line));
        if (match.hasMatch())
            messages.insert(match.captured(1).toLatin1(), line);
    }
    return messages;
}

} // namespace

// Checks how polishMessageFile() merges an English message file, its translation and an optional
// third text of our own, first on small samples and then on the file that was built. The samples
// give single entries and compare the merged lines. The last two tests read the built file from a
// program folder and index it by message number with messagesOf(), which drops everything that is
// not a numbered message.
class TestCompilerMessageFile : public QObject {
    Q_OBJECT
private slots:
    // Each row holds one English entry, its counterpart in the translation and the expected line.
    // English decides the name, number and type; the translation gives only the text, and only if
    // its arguments agree.
    void eachMessageTakesTheTranslationOnlyWhereItMatches_data()
    {
        QTest::addColumn<QByteArray>("english");
        QTest::addColumn<QByteArray>("polish"); // code page 852
        QTest::addColumn<QByteArray>("written");
        const QByteArray notFound = "sym_e_id_not_found=05000_E_Identifier not found \"$1\"";
        // The translation leaves out the quotes around $1 and is still taken: the arguments have
        // to agree, not the punctuation.
        QTest::newRow("translated") << notFound
                                    << QByteArray("sym_e_id_not_found=05000_E_Nie odnaleziono identyfikatora $1")
                                    << QByteArray("sym_e_id_not_found=05000_E_Nie odnaleziono identyfikatora $1");
        // The bytes 88 and A5 become "ł" and "ą". The literal is split before the "d" because that
        // letter is a hexadecimal digit and would otherwise be read as part of the escape.
        QTest::newRow("Polish letters become UTF-8")
            << QByteArray("general_f_compilation_aborted=01018_F_Compilation aborted")
            << QByteArray("general_f_compilation_aborted=01018_F_Kompilacja zatrzymana, b\x88\xA5""d")
            << QByteArray("general_f_compilation_aborted=01018_F_Kompilacja zatrzymana, błąd");
        // The translation has number 05001 only, so 05000 keeps its English text and the stray
        // entry is not written.
        QTest::newRow("missing from the translation") << notFound << QByteArray("other=05001_E_Inny $1") << notFound;
        // Taken as it stands, the translation would let such a program compile.
        QTest::newRow("an error translated as a warning keeps its type")
            << QByteArray("scan_e_illegal_pack_enum=02016_E_Illegal enum minimum-size specifier \"$1\"")
            << QByteArray("scan_e_illegal_pack_enum=02016_W_Wyliczenia \"$1\" maj\xA5 1, 2 lub 4 bajty")
            << QByteArray("scan_e_illegal_pack_enum=02016_E_Wyliczenia \"$1\" mają 1, 2 lub 4 bajty");
        // The letter F comes from English although the translation says E; only the words after it
        // change.
        QTest::newRow("a fatal error translated as an error")
            << QByteArray("general_f_compilation_aborted=01018_F_Compilation aborted")
            << QByteArray("general_f_compilation_aborted=01018_E_Kompilacja zatrzymana")
            << QByteArray("general_f_compilation_aborted=01018_F_Kompilacja zatrzymana");
        // After the O comes a blank and not an underscore, so the entry has no readable type and
        // the English line stays whole.
        QTest::newRow("no type in the translation")
            << QByteArray("option_help_press_enter=11029_O_*** press enter ***")
            << QByteArray("option_help_press_enter=11029_O Naci\x98nij Enter")
            << QByteArray("option_help_press_enter=11029_O_*** press enter ***");
        // Without $2 the reader would not learn which unit asked for the missing one, so the text
        // is refused as a whole and not patched.
        QTest::newRow("an argument fewer")
            << QByteArray("unit_f_cant_find_ppu=10022_F_Can't find unit $1 used by $2")
            << QByteArray("unit_f_cant_find_ppu=10022_F_Nie mo\xBEna znale\xAB\x86 modu\x88u $1")
            << QByteArray("unit_f_cant_find_ppu=10022_F_Can't find unit $1 used by $2");
        // A bare "$" without its digit is not $1, so the two sets of arguments differ and English
        // stays.
        QTest::newRow("another argument")
            << QByteArray("x=03066_E_\"$2\" is overridden by \"$1\"") << QByteArray("x=03066_E_\"$2\" przez \"$\"")
            << QByteArray("x=03066_E_\"$2\" is overridden by \"$1\"");
        // The minus belongs to the type and is kept with it; otherwise the translation would
        // switch on a message that is off by default.
        QTest::newRow("off by default in English")
            << QByteArray("w=02071_-W_Unknown") << QByteArray("w=02071_W_Nieznany") << QByteArray("w=02071_-W_Nieznany");
        // Entries are paired by number, here 04044, so a different name in the translation does no
        // harm.
        QTest::newRow("the English name is kept")
            << QByteArray("type_w_comparison_always_false=04044_W_Comparison is always false")
            << QByteArray("type_w_signed_unsigned_always_false=04044_W_Por\xA2wnanie zawsze fa\x88szywe")
            << QByteArray("type_w_comparison_always_false=04044_W_Porównanie zawsze fałszywe");
        // The entry runs over several lines up to the closing bracket, and all of them must come
        // through unchanged.
        QTest::newRow("multi-line entry stays English")
            << QByteArray("option_info=11024_[\nFree Pascal Compiler $FPCVERSION\n]")
            << QByteArray("option_info=11024_[\nKompilator\n]")
            << QByteArray("option_info=11024_[\nFree Pascal Compiler $FPCVERSION\n]");
    }
    void eachMessageTakesTheTranslationOnlyWhereItMatches()
    {
        QFETCH(QByteArray, english);
        QFETCH(QByteArray, polish);
        QFETCH(QByteArray, written);
        // Each input gets its own code page line, which tells how to decode it. The documentation
        // line stands for the text that must not reach the result.
        const QByteArray file = polishMessageFile("# CodePage 20127\n% documentation\n" + english + "\n",
                                                  "# CodePage 852\n" + polish + "\n");
        QByteArrayList lines = file.split('\n');
        // The result starts with one comment line of its own, whose wording is left open; it is
        // removed before the exact comparison.
        QVERIFY(lines.first().startsWith('#'));
        lines.removeFirst();
        // Splitting leaves an empty last element, so the joined text ends with a line feed again.
        // Any extra line would fail here.
        QCOMPARE(lines.join('\n'), written + '\n');
        // The result is UTF-8, so a code page line carried over from either input would be false.
        QVERIFY(!file.contains("CodePage"));
    }

    // The order of preference is our text, then the translation, then English. A text whose
    // arguments do not agree is passed over for the next one.
    void ourTextComesFirst_data()
    {
        QTest::addColumn<QByteArray>("ours");
        QTest::addColumn<QByteArray>("written");
        const QByteArray english = "unit_f_cant_find_ppu=10022_F_Can't find unit $1 used by $2";
        // This number is absent from the translation, so our text stands directly in place of the
        // English.
        QTest::newRow("ours") << QByteArray("unit_f_cant_find_ppu=10022_F_Nie znaleziono modułu $1, którego używa $2")
                              << QByteArray("unit_f_cant_find_ppu=10022_F_Nie znaleziono modułu $1, którego używa $2");
        // Both have number 05000 and both would fit; ours is the one written.
        QTest::newRow("over the translation")
            << QByteArray("sym_e_id_not_found=05000_E_Nieznany identyfikator „$1”")
            << QByteArray("sym_e_id_not_found=05000_E_Nieznany identyfikator „$1”");
        // Our text is bound by the same rule as the translation: the W becomes the compiler's E.
        QTest::newRow("the compiler's type") << QByteArray("sym_e_id_not_found=05000_W_Nieznany „$1”")
                                             << QByteArray("sym_e_id_not_found=05000_E_Nieznany „$1”");
        // Ours lacks $1 and is passed over, and the translation, which has it, steps in.
        QTest::newRow("an argument lost: the translation")
            << QByteArray("sym_e_id_not_found=05000_E_Nieznany identyfikator")
            << QByteArray("sym_e_id_not_found=05000_E_Nie odnaleziono identyfikatora $1");
        // Ours lacks $2 and the translation has no entry 10022, so English is all that remains.
        QTest::newRow("an argument lost: English")
            << QByteArray("unit_f_cant_find_ppu=10022_F_Nie znaleziono modułu $1") << english;
        QTest::newRow("none of ours") << QByteArray("# only a comment") << english;
    }
    void ourTextComesFirst()
    {
        QFETCH(QByteArray, ours);
        QFETCH(QByteArray, written);
        const QByteArray file = polishMessageFile(
            "sym_e_id_not_found=05000_E_Identifier not found \"$1\"\nunit_f_cant_find_ppu=10022_F_Can't find unit $1 used by $2\n",
            "sym_e_id_not_found=05000_E_Nie odnaleziono identyfikatora $1\n", "# Ours\n" + ours + "\n");
        // Looks for the complete line, so the name, number and type are compared along with the
        // text.
        QVERIFY2(file.split('\n').contains(written), file.constData());
    }

    // The English file sets the order and the contents. The translation lists c before a and adds
    // d: the result is still a, b, c, with b in English and d left out. The carriage return, the
    // comment and the blank line disappear too.
    void keepsEveryEnglishMessageInItsOrder()
    {
        const QByteArray english = "a=01000_E_One $1\r\n# comment\nb=01001_W_Two\n\nc=01002_F_Three\n";
        const QByteArray polish = "c=01002_F_Trzy\nd=01003_E_Cztery\na=01000_E_Jeden $1\n";
        QCOMPARE(polishMessageFile(english, polish).split('\n').mid(1),
                 QByteArrayList({"a=01000_E_Jeden $1", "b=01001_W_Two", "c=01002_F_Trzy", ""}));
    }

    // The file the build made from Free Pascal's own files: every message the compiler has, once.
    void builtFileHoldsEveryMessage()
    {
        const TempProgramFolder program;
        const QByteArray built = readFileBytes(polishMessageFilePath(program.path()));
        const QMap<QByteArray, QByteArray> messages = messagesOf(built);
        // A lower bound, so that an empty or cut-off file fails here with its count and not in the
        // checks below.
        QVERIFY2(messages.size() > 1000, qPrintable(QString::number(messages.size())));
        QVERIFY(messages.value("05000").contains("Nieznany identyfikator „$1”"));
        QVERIFY(messages.value("10022").contains("Nie znaleziono modułu $1, którego używa $2"));
        // The type letter is part of the check: this message must stay an error in the built file.
        QVERIFY(messages.value("02015").contains("_E_Niedozwolone wyrównanie rekordów"));
        QVERIFY(messages.value("01018").contains("_F_Kompilacja przerwana"));
        // Decoding puts the replacement character where bytes are not valid UTF-8, so a letter
        // left in the old code page would show up here.
        QVERIFY(!QString::fromUtf8(built).contains(QChar::ReplacementCharacter));
    }

    // Each of our texts fits its message (its name, number and arguments are the compiler's), so
    // the build takes every one; and they cover every message of the areas a learner meets.
    void builtFileTakesEveryOneOfOurTexts()
    {
        const TempProgramFolder program;
        const QMap<QByteArray, QByteArray> built = messagesOf(readFileBytes(polishMessageFilePath(program.path())));
        // The macro is a string literal set by the build and names the folder that holds our
        // texts.
        const QDir folder(QStringLiteral(VORNIK_OWN_MESSAGES));
        const QStringList files = folder.entryList({QStringLiteral("*.msg")}, QDir::Files);
        // A wrong folder gives an empty list, and the loop below would then pass without checking
        // anything.
        QVERIFY(files.size() >= 8);
        QSet<QByteArray> ours;
        for (const QString &name : files) {
            const QMap<QByteArray, QByteArray> own = messagesOf(readFileBytes(folder.filePath(name)));
            QVERIFY2(!own.isEmpty(), qPrintable(name));
            for (auto at = own.cbegin(); at != own.cend(); ++at) {
                // No number may appear in two of the files, or it would be unclear which text
                // should win.
                QVERIFY2(!ours.contains(at.key()), at.value().constData());
                ours.insert(at.key());
                // Compares the whole line: a wrong name, type or argument in our text would make
                // the build write something else.
                QVERIFY2(built.value(at.key()) == at.value(), at.value().constData());
            }
        }
        // These prefixes mark the messages that must all have a text of ours. The loop below reads
        // the number from the five characters after the equals sign and the type from the seventh:
        // in "=05000_E_" that is E. A lowercase letter there is already text, so the entry has no
        // type.
        static const QRegularExpression learnersArea(
            QStringLiteral("^(general|scan|scanner|parser|type|sym|unit|asmr|asmw|exec|execinfo|link)_"));
        // Less the two words with no type ("bytes code"), which the compiler prints only for -vi.
        for (const QByteArray &line : built)
            if (QString::fromUtf8(line).contains(learnersArea) && !std::islower(uchar(line[line.indexOf('=') + 7])))
                QVERIFY2(ours.contains(line.mid(line.indexOf('=') + 1, 5)), line.constData());
        // For information only; the number of texts may grow without a change to the test.
        qInfo("%lld messages have our own Polish text", qlonglong(ours.size()));
    }
};

QTEST_GUILESS_MAIN(TestCompilerMessageFile)
#include "tst_compilermessagefile.moc"
