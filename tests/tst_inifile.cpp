// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: profile rules for reading and writing, the sixteen keys and failed writes.
#include "app/ConfigFile.h"
#include "base/Error.h"
#include "app/IniFile.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// A reader or writer run against the program folder given.
using Reader = std::function<QVariant(const QString &programFolder)>;
using Writer = std::function<void(const QString &programFolder)>;
// Makes the alias known to Qt's type system, so that addColumn, the rows and QFETCH can carry a
// function in a data table.
Q_DECLARE_METATYPE(Reader)
Q_DECLARE_METATYPE(Writer)

namespace {

// Wraps a getter without arguments. A new ConfigFile is built at each call of the reader, so the
// value comes from the folder passed then, not from one known when the table was filled.
template <typename T>
Reader setting(T (ConfigFile::*getter)() const)
{
    return [getter](const QString &folder) { return QVariant::fromValue((ConfigFile(folder).*getter)()); };
}

Reader color(int number)
{
    // The number is captured by value, because the reader runs in reading(), long after this
    // function has returned.
    return [number](const QString &folder) { return QVariant(ConfigFile(folder).skinColor(number)); };
}

// The screen width is needed because the default position is worked out from it; a stored position
// would come from the file.
Reader left(int screenWidth)
{
    return [screenWidth](const QString &folder) { return QVariant(ConfigFile(folder).left(screenWidth)); };
}

Reader top(int screenHeight)
{
    return [screenHeight](const QString &folder) { return QVariant(ConfigFile(folder).top(screenHeight)); };
}

const Reader wordWrap = setting(&ConfigFile::wordWrap);
const Reader family = setting(&ConfigFile::fontFamily);
const Reader polishMessages = setting(&ConfigFile::polishCompilerMessages);

// Goes to IniFile directly to get a default of true for WordWrap. ConfigFile::wordWrap falls back
// to false, so with it a fallback to the default and a value read as false look the same.
Reader boolDefaultTrue()
{
    return [](const QString &folder) {
        return QVariant(IniFile(folder + "config.cfg").readBool("Settings", "WordWrap", true));
    };
}

// A file that can't be opened gives a null array, which compares equal to an empty one. reading()
// relies on this for its rows without a file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held and writes the bytes as they are, with no line break
// translation. A failed check here is recorded as a failure but returns only from this helper, not
// from the calling test.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot with a _data partner once
// for each row of that table. Each run works in a temporary folder of its own, so no settings file
// passes from one row or test to the next and a single test can be run alone.
class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void writing_data();
    void writing();
    void writers_data();
    void writers();
    void nothingCached();
    void failedWrite_data();
    void failedWrite();
    void fullDiskKeepsOldFile();
    void permissionsKept();
    void symlinkFollowed();
    void temporaryCopyIsRecognisable();
};

// Each row pairs the bytes of a config.cfg with one reader and the value it must give. The rows go
// from defaults through numbers, booleans and strings to the layout of sections and keys.
void TestIniFile::reading_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QVariant>("expected");

    const QByteArray none;
    // The large negative defaults are 32-bit patterns read as signed numbers: -16777190 is
    // -16777216 + 26, the same value as $FF00001A below.
    QTest::newRow("no file: Color1") << none << color(1) << QVariant(-16777190);
    QTest::newRow("no file: Color2") << none << color(2) << QVariant(65535);
    QTest::newRow("no file: Color3") << none << color(3) << QVariant(16777215);
    QTest::newRow("no file: Color4") << none << color(4) << QVariant(32896);
    QTest::newRow("no file: Color5") << none << color(5) << QVariant(65280);
    QTest::newRow("no file: Color6") << none << color(6) << QVariant(-16777216);
    QTest::newRow("no file: Color7") << none << color(7) << QVariant(-16777199);
    QTest::newRow("no file: Color8") << none << color(8) << QVariant(-16777190);
    QTest::newRow("no file: WordWrap") << none << wordWrap << QVariant(false);
    QTest::newRow("no file: Size") << none << setting(&ConfigFile::fontSize) << QVariant(10);
    QTest::newRow("no file: Family") << none << family << QVariant("Courier New");
    QTest::newRow("no file: Maximized") << none << setting(&ConfigFile::maximized) << QVariant(false);
    // Without a stored position the window is centred using its default size: (1024 - 800) / 2 =
    // 112 and (768 - 600) / 2 = 84.
    QTest::newRow("no file: Left") << none << left(1024) << QVariant(112);
    QTest::newRow("no file: Top") << none << top(768) << QVariant(84);
    // Halves round down: (1025 - 800) / 2 = 112.5 gives 112.
    QTest::newRow("no file: Left, odd width") << none << left(1025) << QVariant(112);
    // Rounding down holds below zero too: (599 - 600) / 2 = -0.5 gives -1, where plain C++ integer
    // division would give 0.
    QTest::newRow("no file: Top, small screen") << none << top(599) << QVariant(-1);
    QTest::newRow("no file: Width") << none << setting(&ConfigFile::width) << QVariant(800);
    QTest::newRow("no file: Height") << none << setting(&ConfigFile::height) << QVariant(600);
    // An empty array made from "" is not null, so reading() does create a file here, and the
    // default must still apply.
    QTest::newRow("empty file") << QByteArray("") << color(3) << QVariant(16777215);

    const auto color3 = [](const char *value) { return QByteArray("[Skin]\r\nColor3=") + value + "\r\n"; };
    QTest::newRow("0xFF") << color3("0xFF") << color(3) << QVariant(255);
    QTest::newRow("$FF") << color3("$FF") << color(3) << QVariant(255);
    QTest::newRow("$ff") << color3("$ff") << color(3) << QVariant(255);
    QTest::newRow("0X1a") << color3("0X1a") << color(3) << QVariant(26);
    // Hexadecimal may use all 32 bits and is then taken as signed: 4278190106 - 4294967296 =
    // -16777190.
    QTest::newRow("$FF00001A wraps") << color3("$FF00001A") << color(3) << QVariant(-16777190);
    QTest::newRow("$FFFFFFFF wraps") << color3("$FFFFFFFF") << color(3) << QVariant(-1);
    // A ninth digit needs more than 32 bits. The value is not cut to its low half, which would
    // give 0, but rejected in favour of the default.
    QTest::newRow("nine hex digits") << color3("$100000000") << color(3) << QVariant(16777215);
    // A prefix with no digits after it is not a zero; it counts as no number.
    QTest::newRow("$ alone") << color3("$") << color(3) << QVariant(16777215);
    QTest::newRow("0x alone") << color3("0x") << color(3) << QVariant(16777215);
    QTest::newRow("bad hex digit") << color3("$FG") << color(3) << QVariant(16777215);
    QTest::newRow("blanks around") << color3(" 12 ") << color(3) << QVariant(12);
    QTest::newRow("tabs around") << color3("\t12\t") << color(3) << QVariant(12);
    QTest::newRow("-5") << color3("-5") << color(3) << QVariant(-5);
    QTest::newRow("+5") << color3("+5") << color(3) << QVariant(5);
    QTest::newRow("leading zeros") << color3("007") << color(3) << QVariant(7);
    QTest::newRow("largest") << color3("2147483647") << color(3) << QVariant(2147483647);
    // Written as a subtraction because 2147483648 does not fit in an int, so negating that literal
    // would give a wider type than the int expected here.
    QTest::newRow("smallest") << color3("-2147483648") << color(3) << QVariant(-2147483647 - 1);
    // Decimal numbers do not wrap as hexadecimal ones do: one above the largest int gives the
    // default, while $FFFFFFFF gives -1.
    QTest::newRow("too large") << color3("2147483648") << color(3) << QVariant(16777215);
    QTest::newRow("red") << color3("red") << color(3) << QVariant(16777215);
    QTest::newRow("empty value") << color3("") << color(3) << QVariant(16777215);
    // The whole value has to be a number. Leading digits are not picked out, so 12abc is not 12,
    // and the same goes for the blank and the fraction below.
    QTest::newRow("trailing letters") << color3("12abc") << color(3) << QVariant(16777215);
    QTest::newRow("inner blank") << color3("1 2") << color(3) << QVariant(16777215);
    QTest::newRow("fraction") << color3("12.5") << color(3) << QVariant(16777215);
    QTest::newRow("two signs") << color3("--5") << color(3) << QVariant(16777215);
    // The surrounding quotes are taken off before the number is parsed, just as for strings.
    QTest::newRow("quoted number") << color3("\"12\"") << color(3) << QVariant(12);

    const auto wrap = [](const char *value) { return QByteArray("[Settings]\r\nWordWrap=") + value + "\r\n"; };
    // Booleans are read as numbers, where 2 and -1 count as true as well as 1, and 0 as false. A
    // word such as yes is no number and gives the default.
    QTest::newRow("WordWrap 2") << wrap("2") << wordWrap << QVariant(true);
    QTest::newRow("WordWrap 1") << wrap("1") << wordWrap << QVariant(true);
    QTest::newRow("WordWrap -1") << wrap("-1") << wordWrap << QVariant(true);
    QTest::newRow("WordWrap 0") << wrap("0") << wordWrap << QVariant(false);
    QTest::newRow("WordWrap yes") << wrap("yes") << wordWrap << QVariant(false);
    // The same text gave false in the row above, so the result follows the caller's default and
    // not the word.
    QTest::newRow("bool yes, default true") << wrap("yes") << boolDefaultTrue() << QVariant(true);
    QTest::newRow("bool 0, default true") << wrap("0") << boolDefaultTrue() << QVariant(false);
    QTest::newRow("no file: PolishMessages") << none << polishMessages << QVariant(true);
    const auto polish = [](const char *value) { return QByteArray("[Compiler]\r\nPolishMessages=") + value + "\r\n"; };
    QTest::newRow("PolishMessages 0") << polish("0") << polishMessages << QVariant(false);
    QTest::newRow("PolishMessages yes") << polish("yes") << polishMessages << QVariant(true);
    // The replacement changes only the key, which leaves PolishMessages=0 under [Settings]. The
    // lookup must stay inside [Compiler] and so give the default.
    QTest::newRow("PolishMessages in another section") << wrap("0").replace("WordWrap", "PolishMessages")
                                                        << polishMessages << QVariant(true);

    const auto font = [](const QByteArray &value) { return "[Font]\r\nFamily=" + value + "\r\n"; };
    // For a string, a key with nothing after the equals sign is a real value, so the result is
    // empty and not Courier New. For a number, an empty value gives the default.
    QTest::newRow("empty Family") << font("") << family << QVariant("");
    QTest::newRow("Family") << font("Arial") << family << QVariant("Arial");
    QTest::newRow("blanks dropped") << font("  Arial Black \t") << family << QVariant("Arial Black");
    QTest::newRow("double quotes") << font("\"Arial\"") << family << QVariant("Arial");
    QTest::newRow("single quotes") << font("'Arial'") << family << QVariant("Arial");
    // Blanks are trimmed outside the quotes only, so quoting is the way to keep a leading or
    // trailing blank.
    QTest::newRow("blanks inside quotes") << font("\" Arial \"") << family << QVariant(" Arial ");
    QTest::newRow("one pair only") << font("\"\"Arial\"\"") << family << QVariant("\"Arial\"");
    // Quotes are dropped only when the same sign stands at both ends.
    QTest::newRow("unmatched quotes") << font("\"Arial'") << family << QVariant("\"Arial'");
    // One quote can't serve as both the opening and the closing sign, so it stays as text.
    QTest::newRow("lone quote") << font("\"") << family << QVariant("\"");
    QTest::newRow("empty quotes") << font("\"\"") << family << QVariant("");
    QTest::newRow("equals in value") << font("a=b") << family << QVariant("a=b");
    // Bytes are read as Latin-1, one character for each byte, so text in another 8-bit encoding
    // keeps its byte values.
    QTest::newRow("8-bit bytes") << font("\xB3\xF3\xBF\x88") << family << QVariant(QString::fromLatin1("\xB3\xF3\xBF\x88"));
    // Longer values are cut, not rejected: 3000 characters in the file give the first 2047.
    QTest::newRow("2047 characters at most")
        << font(QByteArray(3000, 'x')) << family << QVariant(QString(2047, QLatin1Char('x')));

    QTest::newRow("lower case names") << QByteArray("[skin]\r\ncolor3=255\r\n") << color(3) << QVariant(255);
    QTest::newRow("upper case names") << QByteArray("[SKIN]\r\nCOLOR3=255\r\n") << color(3) << QVariant(255);
    QTest::newRow("blanks around names")
        << QByteArray("  [ Skin ]  \r\n  Color3  =  255  \r\n") << color(3) << QVariant(255);
    QTest::newRow("LF line breaks") << QByteArray("[Skin]\nColor3=255\n") << color(3) << QVariant(255);
    QTest::newRow("no final line break") << QByteArray("[Skin]\r\nColor3=255") << color(3) << QVariant(255);
    // Names are compared without regard to case, so these two lines hold equal keys and the
    // earlier one counts.
    QTest::newRow("first of two equal keys")
        << QByteArray("[Skin]\r\nColor3=1\r\ncolor3=2\r\n") << color(3) << QVariant(1);
    QTest::newRow("first of two equal sections")
        << QByteArray("[Skin]\r\nColor3=1\r\n[skin]\r\nColor3=2\r\n") << color(3) << QVariant(1);
    // The search goes on past a first matching section that lacks the key. The first [Skin] has
    // only Color2, so Color3 is taken from the second.
    QTest::newRow("key in a later equal section")
        << QByteArray("[Skin]\r\nColor2=1\r\n[Font]\r\n[Skin]\r\nColor3=3\r\n") << color(3) << QVariant(3);
    QTest::newRow("other section") << QByteArray("[Font]\r\nColor3=255\r\n") << color(3) << QVariant(16777215);
    QTest::newRow("key before any section")
        << QByteArray("Color3=255\r\n[Skin]\r\n") << color(3) << QVariant(16777215);
    QTest::newRow("commented-out key") << QByteArray("[Skin]\r\n;Color3=255\r\n") << color(3) << QVariant(16777215);
    // Without its closing bracket the line opens no section, so the key below it belongs to none
    // and is not found.
    QTest::newRow("header without bracket")
        << QByteArray("[Skin\r\nColor3=255\r\n") << color(3) << QVariant(16777215);
    QTest::newRow("text after header")
        << QByteArray("[Skin] colours\r\nColor3=255\r\n") << color(3) << QVariant(255);
}

void TestIniFile::reading()
{
    QFETCH(QByteArray, content);
    QFETCH(Reader, reader);
    QFETCH(QVariant, expected);

    QTemporaryDir dir;
    // The folder needs its final slash, because the file name is appended to it directly.
    const QString folder = dir.path() + '/';
    if (!content.isNull())
        writeAll(folder + "config.cfg", content);
    QCOMPARE(reader(folder), expected);
    QCOMPARE(readAll(folder + "config.cfg"), content); // reading leaves the file alone
}

// Each row gives the file before, one write, and the exact bytes expected after it, so a change to
// any other line fails the test.
void TestIniFile::writing_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("no file") << QByteArray() << "Skin" << "Color1" << "5" << QByteArray("[Skin]\r\nColor1=5\r\n");
    QTest::newRow("empty file") << QByteArray("") << "Skin" << "Color1" << "5" << QByteArray("[Skin]\r\nColor1=5\r\n");

    // Comments, blank lines, LF breaks, 8-bit bytes, a key outside any section and an unknown
    // section stay byte for byte; only the replaced line changes, and it ends with CR LF.
    const QByteArray mixed = "; settings\n"
                             "Stray=1\r\n"
                             "\r\n"
                             "[Skin]\n"
                             "Color1=7\n"
                             "Note \xB3\xF3\xBF \x88\xFF\n"
                             "\n"
                             "[Plugins]  \r\n"
                             "  Path = \"C:\\x\"  \r\n"
                             "junk without equals sign";
    QByteArray replaced = mixed;
    replaced.replace("Color1=7\n", "Color1=5\r\n");
    QTest::newRow("replace, rest untouched") << mixed << "Skin" << "Color1" << "5" << replaced;
    // The last line of [Skin] that is not blank is the one ending in \xFF. The new key goes right
    // after it and before the blank line, which still parts the two sections.
    QByteArray added = mixed;
    added.replace("\xFF\n", "\xFF\nColor2=5\r\n");
    QTest::newRow("new key after the section's last line") << mixed << "Skin" << "Color2" << "5" << added;
    // The file ends without a line break, so the write must first end the last line with CR LF;
    // otherwise the new key would be joined to it. The name plugins matches [Plugins], which keeps
    // its spelling.
    QTest::newRow("new key at end of file") << mixed << "plugins" << "Other" << "5"
                                            << mixed + "\r\nOther=5\r\n";
    QTest::newRow("new section at end of file") << mixed << "Window" << "Left" << "5"
                                                << mixed + "\r\n[Window]\r\nLeft=5\r\n";

    // The key keeps its capitals, but the line is written anew, so the indent and the blanks
    // around the equals sign go.
    QTest::newRow("file spelling of the key kept")
        << QByteArray("[SKIN]\r\n  COLOR1 = 7  \r\n") << "Skin" << "Color1" << "5"
        << QByteArray("[SKIN]\r\nCOLOR1=5\r\n");
    QTest::newRow("quoted value replaced") << QByteArray("[Font]\r\nFamily=\"Arial\"\r\n") << "Font" << "Family"
                                           << "Courier New" << QByteArray("[Font]\r\nFamily=Courier New\r\n");
    // The line replaced is the one reading takes, so the new value is what a later read gives. The
    // second line stays as it was.
    QTest::newRow("first of two equal keys")
        << QByteArray("[Skin]\r\nColor1=1\r\nColor1=2\r\n") << "Skin" << "Color1" << "5"
        << QByteArray("[Skin]\r\nColor1=5\r\nColor1=2\r\n");
    // A key that exists is replaced where it stands. Adding it to the first [Skin] instead would
    // leave two values for one key.
    QTest::newRow("key in a later equal section")
        << QByteArray("[Skin]\r\nColor2=1\r\n[Font]\r\n[skin]\r\nColor1=1\r\n") << "Skin" << "Color1" << "5"
        << QByteArray("[Skin]\r\nColor2=1\r\n[Font]\r\n[skin]\r\nColor1=5\r\n");
    // Neither [Skin] has the key, so it goes into the first one, after its last line that is not
    // blank.
    QTest::newRow("new key in the first equal section")
        << QByteArray("[Skin]\r\nColor2=1\r\n\r\n[Font]\r\n[Skin]\r\n") << "Skin" << "Color1" << "5"
        << QByteArray("[Skin]\r\nColor2=1\r\nColor1=5\r\n\r\n[Font]\r\n[Skin]\r\n");
    QTest::newRow("new key in an empty section")
        << QByteArray("[Skin]\r\n\r\n[Font]\r\n") << "Skin" << "Color1" << "5"
        << QByteArray("[Skin]\r\nColor1=5\r\n\r\n[Font]\r\n");
    QTest::newRow("header without line break") << QByteArray("[Skin]") << "Skin" << "Color1" << "5"
                                               << QByteArray("[Skin]\r\nColor1=5\r\n");
    // Writing an empty string keeps the key with nothing after the equals sign. Removing the line
    // would make the next read give the default.
    QTest::newRow("empty string") << QByteArray("[Font]\r\nFamily=Arial\r\n") << "Font" << "Family" << ""
                                  << QByteArray("[Font]\r\nFamily=\r\n");
    // The literal is split because d is a hexadecimal digit: written in one piece, \xF3d would be
    // read as a single escape.
    QTest::newRow("8-bit string") << QByteArray() << "Font" << "Family" << QString::fromLatin1("\xB3\xF3" "d\xBF")
                                  << QByteArray("[Font]\r\nFamily=\xB3\xF3" "d\xBF\r\n");
}

void TestIniFile::writing()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    const QString path = dir.filePath("config.cfg");
    if (!before.isNull())
        writeAll(path, before);
    IniFile ini(path);
    ini.writeString(section, key, value);
    QCOMPARE(readAll(path), after);
    // The fallback differs from every value in the table, so a key that was written but can't be
    // found again shows up here.
    QCOMPARE(ini.readString(section, key, "default"), value);
    // Hidden files are listed too, because the temporary copy a write makes has a name that starts
    // with a dot and must be gone by now.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"config.cfg"});
}

// Each row runs calls as the program makes them, starting from a folder without a file. The
// expected bytes are the whole file, so they also fix the order in which sections and keys are
// first written.
void TestIniFile::writers_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("first close, 1024 x 768, not maximized") << Writer([](const QString &folder) {
        ConfigFile config(folder);
        config.setPlacement(false, QPoint(config.left(1024), config.top(768)), QSize(config.width(), config.height()));
    }) << QByteArray("[Window]\r\nMaximized=0\r\nLeft=112\r\nTop=84\r\nWidth=800\r\nHeight=600\r\n");
    // Only the flag is written for a maximized window; no position or size is stored along with
    // it.
    QTest::newRow("close maximized") << Writer([](const QString &folder) { ConfigFile(folder).setPlacement(true); })
                                     << QByteArray("[Window]\r\nMaximized=1\r\n");
    // Every colour read here is a default, and storing it still writes its key. Values go out as
    // signed decimal numbers, even those a file may give in hexadecimal.
    QTest::newRow("appearance accepted unchanged") << Writer([](const QString &folder) {
        ConfigFile config(folder);
        for (int number = 1; number <= 8; ++number)
            config.setSkinColor(number, config.skinColor(number));
    }) << QByteArray("[Skin]\r\nColor1=-16777190\r\nColor2=65535\r\nColor3=16777215\r\nColor4=32896\r\n"
                     "Color5=65280\r\nColor6=-16777216\r\nColor7=-16777199\r\nColor8=-16777190\r\n");
    QTest::newRow("font dialog") << Writer([](const QString &folder) {
        ConfigFile config(folder);
        config.setFontFamily("Liberation Mono");
        config.setFontSize(12);
        config.setSkinColor(2, clRed);
    }) << QByteArray("[Font]\r\nFamily=Liberation Mono\r\nSize=12\r\n[Skin]\r\nColor2=255\r\n");
    QTest::newRow("word wrap on") << Writer([](const QString &folder) { ConfigFile(folder).setWordWrap(true); })
                                  << QByteArray("[Settings]\r\nWordWrap=1\r\n");
    QTest::newRow("word wrap off") << Writer([](const QString &folder) { ConfigFile(folder).setWordWrap(false); })
                                   << QByteArray("[Settings]\r\nWordWrap=0\r\n");
    QTest::newRow("compiler messages in English")
        << Writer([](const QString &folder) { ConfigFile(folder).setPolishCompilerMessages(false); })
        << QByteArray("[Compiler]\r\nPolishMessages=0\r\n");
    // The whole list shifts in one write; the keys keep their places, new ones follow them.
    QTest::newRow("recent files shifted") << Writer([](const QString &folder) {
        ConfigFile config(folder);
        config.setRecentFiles({"/b.pas", "/a.pas"});
        config.setSkinColor(1, clRed);
        // File1 and File2 are replaced in place and File3 is new. It must follow File2 inside
        // [Recent], although [Skin] has been added to the file since.
        config.setRecentFiles({"/c.pas", "/b.pas", "/a.pas"});
    }) << QByteArray("[Recent]\r\nFile1=/c.pas\r\nFile2=/b.pas\r\nFile3=/a.pas\r\n[Skin]\r\nColor1=255\r\n");
}

void TestIniFile::writers()
{
    QFETCH(Writer, writer);
    QFETCH(QByteArray, file);

    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    writer(folder);
    QCOMPARE(readAll(folder + "config.cfg"), file);
}

// One ConfigFile object stays alive while the file is changed behind its back, as a second running
// program could do.
void TestIniFile::nothingCached()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    ConfigFile config(folder);
    config.setFontSize(12);
    writeAll(config.path(), "[Font]\r\nSize=14\r\n");
    QCOMPARE(config.fontSize(), 14);
    config.setFontFamily("Arial");
    // The write has to start from the file as it is now. Had the object kept its own copy, Size=12
    // would come back here.
    QCOMPARE(readAll(config.path()), QByteArray("[Font]\r\nSize=14\r\nFamily=Arial\r\n"));
}

// The strings are matched in failedWrite(), where the last one is handled by the final else, so a
// new layout needs a branch there.
void TestIniFile::failedWrite_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("directory named config.cfg") << "directory";
    QTest::newRow("program folder under a regular file") << "under file";
    QTest::newRow("program folder missing") << "missing";
    QTest::newRow("config.cfg a link to /dev/full") << "full";
}

void TestIniFile::failedWrite()
{
    QFETCH(QString, layout);

    QTemporaryDir dir;
    QString folder = dir.path() + '/';
    if (layout == "directory") {
        QVERIFY(QDir(folder).mkdir("config.cfg"));
    } else if (layout == "under file") {
        // A regular file stands where the path needs a folder, so nothing below it can be opened
        // or created.
        writeAll(folder + "plain", "x");
        folder += "plain/";
    } else if (layout == "missing") {
        folder += "gone/";
    } else {
        // On Linux this device opens normally and refuses each write for lack of space, so the
        // error appears only while writing. Reads from it give endless zero bytes, and fontSize()
        // below must still return its default.
        QVERIFY(QFile::link("/dev/full", folder + "config.cfg"));
    }

    ConfigFile config(folder);
    QCOMPARE(config.fontSize(), 10); // reading never fails
    try {
        config.setFontSize(12);
        // QFAIL records the failure and returns without throwing, so the catch below never sees
        // it.
        QFAIL("the write did not fail");
    } catch (const Error &error) {
        // The message names config.cfg in the program folder. absoluteFilePath() does not follow
        // links, so this holds for the link to /dev/full as well.
        QCOMPARE(error.text(), "Unable to write to " + QFileInfo(folder + "config.cfg").absoluteFilePath());
    }
    // The rejected 12 must not linger in the object: the setting still reads as the default.
    QCOMPARE(config.fontSize(), 10);
    if (layout == "full") // written in place, not replaced by a regular file
        QVERIFY(QFileInfo(folder + "config.cfg").isSymLink() && !QFileInfo("/dev/full").isFile());
}

void TestIniFile::fullDiskKeepsOldFile()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    const QByteArray old = "[Plugins]\r\nPath=/opt/plugins\r\n[Font]\r\nFamily=Arial\r\n";
    writeAll(folder + "config.cfg", old);

    ConfigFile config(folder);
    {
        // The 1000 characters make the new file far longer than the 256 given here. The inner
        // block ends the life of the limit before the checks that follow.
        FileSizeLimit limit(256);
        QVERIFY_THROWS_EXCEPTION(Error, config.setFontFamily(QString(1000, QLatin1Char('x'))));
    }
    // The old bytes must all be there, including the section the program does not know, so the old
    // file can't be emptied before the new one is complete.
    QCOMPARE(readAll(config.path()), old);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"config.cfg"});
}

void TestIniFile::permissionsKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.cfg");
    writeAll(path, "[Font]\r\nSize=10\r\n");
    // Reading for others but not for the group is a set that a newly created file is unlikely to
    // get by itself, so a match shows that the permissions were carried over.
    const QFile::Permissions odd = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(path, odd));

    IniFile(path).writeInteger("Font", "Size", 12);
    QCOMPARE(readAll(path), QByteArray("[Font]\r\nSize=12\r\n"));
    // Qt also reports what the current user may do, as separate flags that are not part of the set
    // above, so they are masked out before comparing.
    QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser), odd);
}

void TestIniFile::symlinkFollowed()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("shared"));
    const QString target = dir.filePath("shared/vornik.cfg");
    const QString link = dir.filePath("config.cfg");
    writeAll(target, "[Font]\r\nSize=10\r\n");
    QVERIFY(QFile::link(target, link));

    IniFile(link).writeInteger("Font", "Size", 12);
    // Renaming a new file over the link would turn it into a regular file and leave the shared one
    // with the old size. Both checks are needed to rule that out.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(target), QByteArray("[Font]\r\nSize=12\r\n"));
}

// The copy a write makes is a hidden file named after config.cfg and the program, and the one a
// killed write left is removed at the next write.
void TestIniFile::temporaryCopyIsRecognisable()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    writeAll(folder + "config.cfg", "[Font]\r\nSize=10\r\n");
    // Stands for the copy of a write that was killed. Its size of 14 differs from both the old 10
    // and the new 12, so its content can't pass for either.
    writeAll(folder + ".config.cfg.vornik-Ab12Cd", "[Font]\r\nSize=14\r\n");

    // Made after the two files above and before the write, so that the names it gives are those
    // the write creates.
    CreatedNames created(dir.path());
    ConfigFile(folder).setFontSize(12);
    const QStringList names = created.take();
    // Exactly one name is expected, so config.cfg itself must not be reported as created. The
    // check also keeps names[0] below from reading an empty list.
    QCOMPARE(names.size(), 1);
    QVERIFY2(QRegularExpression("^\\.config\\.cfg\\.vornik-[A-Za-z0-9]{6}$").match(names[0]).hasMatch(), qPrintable(names[0]));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"config.cfg"});
    QCOMPARE(readAll(folder + "config.cfg"), QByteArray("[Font]\r\nSize=12\r\n"));
}

// Runs with a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
