// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's graph unit as the programs of a first course use it: compiled as F9 compiles them, run
// on a terminal of their own, their windows read back pixel by pixel and sent keys, under Xvfb
// with openbox.
#include "workdir/WorkDirectory.h"
#include "platform/Platform.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/RunToEnd.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/TerminalSession.h"
#include "tests/support/TestFiles.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/DisplaySetup.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <array>
#include <bit>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/wait.h>

namespace {

// The program every textbook starts with. Its strings are code page 852 bytes, as a document's are.
const QByteArray textbook = "uses crt, graph;\r\n"
                            "var gd, gm: integer;\r\n"
                            "begin\r\n"
                            "  gd := Detect;\r\n"
                            "  InitGraph(gd, gm, '');\r\n"
                            "  SetColor(Yellow); Circle(320, 240, 100);\r\n"
                            "  SetColor(LightRed); OutTextXY(10, 10, 'Za\xBE\xA2\x88\x86 g\xA9\x98\x88\xA5 ja\xAB\xE4');\r\n"
                            "  writeln('tryb ', gd, ' ', gm, ' ', GetMaxX, ' ', GetMaxY, ' ', GetMaxColor);\r\n"
                            "  ReadLn;\r\n"
                            "  CloseGraph;\r\n"
                            "end.\r\n";

// The standard colours Black ... White, as the VGA palette shows them.
const std::array<QRgb, 16> standardPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// ą ć ę ł ń ó ś ź ż Ą Ć Ę Ł Ń Ó Ś Ź Ż in code page 852, and the Latin letters they are made from.
const QByteArray polishLetters = "\xA5\x86\xA9\x88\xE4\xA2\x98\xAB\xBE\xA4\x8F\xA8\x9D\xE3\xE0\x97\x8D\xBD";
// Both strings run in the same order: the letter at index i here is the base of the Polish letter
// at index i above. The nine small letters come first, and the test of the default font relies on
// that.
const QByteArray latinLetters = "acelnoszzACELNOSZZ";
// ┌─┬┐│├┼┤└┴┘╔═╦╗║╠╬╣╚╩╝░▒▓█▄▀■ in code page 852.
const QByteArray boxDrawing = "\xDA\xC4\xC2\xBF\xB3\xC3\xC5\xB4\xC0\xC1\xD9\xC9\xCD\xCB\xBB\xBA\xCC\xCE\xB9\xC8\xCA\xBC"
                              "\xB0\xB1\xB2\xDB\xDC\xDF\xFE";

using Glyph = std::array<quint8, 8>;

// The 8 x 8 font that the graph unit starts from, read from the Free Pascal source the kit is
// built from: the glyph of each byte before the kit makes it draw code page 852.
std::array<Glyph, 256> installedFont()
{
    // The build supplies the path of the font source in this macro.
    const QByteArray text = readFileBytes(QStringLiteral(VORNIK_GRAPH_FONT));
    std::array<Glyph, 256> font{};
    // A row of a glyph is written there as a Pascal binary constant, a percent sign and eight
    // digits. Each match is one row, and eight rows in turn make the glyph of one byte.
    const QRegularExpression row(QStringLiteral("%([01]{8})"));
    int index = 0;
    for (const QRegularExpressionMatch &match : row.globalMatch(QString::fromLatin1(text))) {
        // Rows beyond the 256 glyphs are not stored but are still counted, so the message below
        // can give the true number. Row 521, for example, goes to glyph 521 / 8 = 65, row 521 % 8
        // = 1.
        if (index < 256 * 8)
            font[index / 8][index % 8] = quint8(match.captured(1).toUInt(nullptr, 2));
        ++index;
    }
    // Any other number of rows means that the pattern or the source does not fit, and glyphs would
    // be assigned to the wrong bytes. qFatal ends the whole test program, not just the current
    // test.
    if (index != 256 * 8)
        qFatal("the installed font has %d rows", index);
    return font;
}

// The 8 x 8 cell at left, top: the pixels of the colour given set.
Glyph cellAt(const QImage &image, int left, int top, QRgb colour)
{
    // The leftmost pixel becomes the highest bit: x = 0 sets 0x80 and x = 7 sets 0x01, the same
    // order as the binary digits in the font source, so both kinds of glyph can be compared
    // directly. The mask drops the alpha byte, which the colours given do not have.
    Glyph glyph{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((image.pixel(left + x, top + y) & 0xFFFFFF) == colour)
                glyph[y] |= quint8(0x80 >> x);
    return glyph;
}

// True when every pixel of part is also set in glyph, whatever else glyph has. A row 0x7C contains
// 0x3C, since the two combined by AND give 0x3C again.
bool contains(const Glyph &glyph, const Glyph &part)
{
    for (int y = 0; y < 8; ++y)
        if ((glyph[y] & part[y]) != part[y])
            return false;
    return true;
}

int countOf(const QImage &image, QRgb colour)
{
    // The comparison adds 1 for a match and 0 otherwise. As in cellAt, the alpha byte is masked
    // off first.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == colour;
    return count;
}

// Runs an X tool on the test's display and gives its standard output.
QString x11Tool(const QString &name, const QStringList &arguments)
{
    // Neither the exit code nor standard error is passed on. A search that finds nothing therefore
    // looks the same as an empty answer, which is what expectEnd compares with.
    QProcess process;
    process.start(QStringLiteral("/usr/bin/") + name, arguments);
    // A tool that hangs is killed after 20 seconds, and the second wait collects the ended process
    // before the QProcess object is destroyed.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("<did not end>");
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A terminal as a new one is: it echoes, reads whole lines, turns Ctrl+C into a signal, and each
// line it shows returns to the left edge.
bool isCooked(const termios &settings)
{
    return (settings.c_lflag & (ECHO | ICANON | ISIG)) == (ECHO | ICANON | ISIG) &&
           (settings.c_oflag & (OPOST | ONLCR)) == (OPOST | ONLCR) && (settings.c_iflag & ICRNL) != 0;
}

// One thing done to a running program: "key:Up Return" sends keys (X key names) to its window,
// "type:ab" types letters into it, "terminal:cd\r" types into its terminal, "wait:100" waits,
// "output:text" waits for the program to write text, "close" closes its window.
using Steps = QStringList;

} // namespace

class TestGraph : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The Polish letters sent to the windows get keys of their own in the display's map.
        QVERIFY(addKeySymbols(qgetenv("DISPLAY"), {"aogonek", "zabovedot", "oacute"}));
        // The compiler is set up once for all tests, because compile uses the same work directory
        // each time. The directory must exist before the driver, the compiler and the
        // configuration are put into it.
        m_program = std::make_unique<TempProgramFolder>();
        m_work = std::make_unique<WorkDirectory>();
        m_work->create();
        m_work->copyCompilerDriver(m_program->path());
        m_work->copyNativeCompiler(m_program->path());
        m_work->writeCompilerConfig(m_program->path());
        // Without this temporary directory there is nowhere to keep the executables, so the whole
        // run stops here.
        QVERIFY(m_executables.isValid());
    }
    void cleanupTestCase()
    {
        // Released in the reverse of the order in which they were made, the work directory before
        // the program folder it was set up with.
        m_work.reset();
        m_program.reset();
    }

    // Detect gives the 16-colour VGA mode: the yellow circle and the light red text are drawn in
    // the palette's colours, not as colour numbers taken for RGB values (#00000E, #00000C), in a
    // 640 x 480 window centred on the 1024 x 768 screen and titled with the program's name.
    void textbookProgramDraws_data()
    {
        QTest::addColumn<QByteArray>("titleGiven"); // VORNIK_PROGRAM_TITLE; empty: unset
        QTest::addColumn<QString>("title");
        // A title with a Polish letter also shows that the variable's UTF-8 bytes arrive intact in
        // the window's title.
        QTest::newRow("untitled document") << QByteArray("Bez tytułu") << QStringLiteral("Bez tytułu");
        QTest::newRow("document") << QByteArray("Mój rysunek") << QStringLiteral("Mój rysunek");
        // With the variable unset the title falls back to the name of the executable, which is the
        // name given to compile.
        QTest::newRow("run by hand") << QByteArray() << QStringLiteral("podrecznik");
    }
    void textbookProgramDraws()
    {
        QFETCH(QByteArray, titleGiven);
        QFETCH(QString, title);
        const QString executable = compile(QStringLiteral("podrecznik"), textbook);
        QVERIFY(!executable.isEmpty());
        TerminalSession session = start(executable, titleGiven);
        // The line is what the program's writeln gives after InitGraph: gd = 9, gm = 2, the
        // largest coordinates 639 and 479, and the highest colour 15. It also tells that the
        // drawing calls before it have returned.
        QVERIFY(session.waitForOutput("tryb 9 2 639 479 15"));
        const QString window = findWindow(title);
        QVERIFY2(!window.isEmpty(), qPrintable(windowList()));
        // The program is one process while its window is open. A second one with the same command
        // line would be counted here.
        QCOMPARE(processesOf(executable), 1);
        // The complete output of xprop is compared, with its quotes and line end, so the type
        // UTF8_STRING is checked along with the text.
        QCOMPARE(x11Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_NAME")}),
                 QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"%1\"\n").arg(title));

        const QRect client = geometry(window);
        QCOMPARE(client.size(), QSize(640, 480));
        // The window manager centres the window with its frame, so the frame has to be added to
        // the client area before the margins are compared.
        const QMargins frame = frameExtents(window);
        const QRect outer = client.marginsAdded(frame);
        // QRect's right() is the last column inside, hence the extra 1. Without a frame, left is
        // 192 and right 831, and 1024 - 831 - 1 is 192 again. A difference of one pixel is allowed
        // because an odd remainder cannot be halved.
        QVERIFY2(qAbs(outer.left() - (1024 - outer.right() - 1)) <= 1, qPrintable(rectText(outer)));
        QVERIFY2(qAbs(outer.top() - (768 - outer.bottom() - 1)) <= 1, qPrintable(rectText(outer)));

        // The circle is drawn first and the text after it, but the window shows them later than
        // the program's output arrives. So pictures are taken until yellow appears.
        const QImage image = grabWhen(window, [](const QImage &shot) { return countOf(shot, 0xFFFF55) > 0; });
        // The threshold is far below the length of a circle of radius 100, about 600 pixels, and
        // far above what a few stray pixels could give. It does not depend on how the circle is
        // rasterised.
        QVERIFY(countOf(image, standardPalette[14]) > 100); // Yellow
        QVERIFY(countOf(image, standardPalette[12]) > 100); // LightRed
        QCOMPARE(countOf(image, 0x00000E), 0);
        QCOMPARE(countOf(image, 0x00000C), 0);

        // Enter in the window ends ReadLn, and the program with it.
        QVERIFY(carryOut({QStringLiteral("key:Return")}, title, session));
        // Enter has ended ReadLn, so CloseGraph and the normal end of the program must follow.
        expectEnd(session, executable, title);
    }

    void sixteenColoursAreTheStandardPalette()
    {
        // Sixteen bars of 40 pixels fill the width of 640. Colour c is sampled at c * 40 + 20, the
        // middle of its bar, by the program itself and then in the picture, so an error in one of
        // the two can be told from an error in the other.
        const QString executable = compile(QStringLiteral("kolory"),
                                           "uses graph;\r\n"
                                           "var gd, gm, c: integer;\r\n"
                                           "begin\r\n"
                                           "  gd := Detect;\r\n"
                                           "  InitGraph(gd, gm, '');\r\n"
                                           "  for c := 0 to 15 do begin\r\n"
                                           "    SetFillStyle(SolidFill, c);\r\n"
                                           "    Bar(c * 40, 0, c * 40 + 39, 479);\r\n"
                                           "  end;\r\n"
                                           "  write('odczyt');\r\n"
                                           "  for c := 0 to 15 do write(' ', GetPixel(c * 40 + 20, 240));\r\n"
                                           "  writeln;\r\n"
                                           "  ReadLn;\r\n"
                                           "  CloseGraph;\r\n"
                                           "end.\r\n");
        QVERIFY(!executable.isEmpty());
        TerminalSession session = start(executable, "kolory");
        // GetPixel gives back colour numbers, not the RGB values that the window shows for them.
        QVERIFY(session.waitForOutput("odczyt 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15"));
        const QString window = findWindow(QStringLiteral("kolory"));
        QVERIFY(!window.isEmpty());
        // The white bar is drawn last, so the picture is taken as complete once the point 620, 240
        // is white.
        const QImage image = grabWhen(window, [](const QImage &shot) {
            return (shot.pixel(15 * 40 + 20, 240) & 0xFFFFFF) == 0xFFFFFF;
        });
        // Comparing names such as #0000aa leaves out the alpha byte and makes a failure readable.
        for (int colour = 0; colour < 16; ++colour)
            QCOMPARE(QColor(image.pixel(colour * 40 + 20, 240)).name(), QColor(standardPalette[colour]).name());
        QVERIFY(carryOut({QStringLiteral("key:Return")}, QStringLiteral("kolory"), session));
        expectEnd(session, executable, QStringLiteral("kolory"));
    }

    // The default font draws the program's code page 852: each Polish letter is its Latin letter
    // with a diacritic, no longer the glyph the font had for that byte, and the frames that
    // programs draw keep their glyphs, 8 x 8 as before.
    void polishLettersInTheDefaultFont()
    {
        const QString executable = compile(QStringLiteral("litery"),
                                           "uses graph;\r\n"
                                           "var gd, gm: integer;\r\n"
                                           "begin\r\n"
                                           "  gd := Detect;\r\n"
                                           "  InitGraph(gd, gm, '');\r\n"
                                           "  OutTextXY(0, 0, '" + polishLetters + "');\r\n"
                                           "  OutTextXY(0, 16, '" + latinLetters + "');\r\n"
                                           "  OutTextXY(0, 32, '" + boxDrawing + "');\r\n"
                                           "  MoveTo(0, 48); OutText('Zaz'); OutText('" + polishLetters.left(3) + "');\r\n"
                                           "  writeln('rozmiar ', TextWidth('" + polishLetters + "'), ' ',\r\n"
                                           "          TextHeight('" + polishLetters + "'));\r\n"
                                           "  ReadLn;\r\n"
                                           "  CloseGraph;\r\n"
                                           "end.\r\n");
        QVERIFY(!executable.isEmpty());
        TerminalSession session = start(executable, "litery");
        QVERIFY(session.waitForOutput("rozmiar 144 8"));
        const QString window = findWindow(QStringLiteral("litery"));
        QVERIFY(!window.isEmpty());
        const QImage image = grabWhen(window, [](const QImage &shot) { return countOf(shot, 0xFFFFFF) > 500; });
        const std::array<Glyph, 256> font = installedFont();

        // The Latin letters are the font's own: the cells are read right.
        for (int i = 0; i < latinLetters.size(); ++i)
            QCOMPARE(cellAt(image, 8 * i, 16, 0xFFFFFF), font[quint8(latinLetters[i])]);
        for (int i = 0; i < boxDrawing.size(); ++i)
            QCOMPARE(cellAt(image, 8 * i, 32, 0xFFFFFF), font[quint8(boxDrawing[i])]);
        QList<Glyph> drawn;
        for (int i = 0; i < polishLetters.size(); ++i) {
            const Glyph letter = cellAt(image, 8 * i, 0, 0xFFFFFF);
            const Glyph latin = font[quint8(latinLetters[i])];
            const QByteArray name = QByteArray::number(i) + ": " + QByteArray::number(quint8(polishLetters[i]), 16);
            // ó is ó in the PC's own code page as well.
            if (polishLetters[i] != '\xA2')
                QVERIFY2(letter != font[quint8(polishLetters[i])], name.constData());
            QVERIFY2(letter != latin, name.constData());
            QVERIFY2(!drawn.contains(letter), name.constData());
            drawn << letter;
            // A small letter keeps its Latin letter whole and adds the mark (ł its stroke).
            if (i < 9 && latinLetters[i] != 'l')
                QVERIFY2(contains(letter, latin), name.constData());
        }
        // A capital's mark above reads as the small letter's does: its two rows hold the same mark,
        // placed over the capital, above the letter and apart from it, never a pixel or two
        // sitting on the capital's top stroke.
        const QByteArray marked = "\x86\xE4\xA2\x98\xAB\xBE"; // ć ń ó ś ź ż
        for (const char small : marked) {
            const qsizetype i = polishLetters.indexOf(small);
            const Glyph &lower = drawn[i], &capital = drawn[i + 9];
            const QByteArray name = QByteArray("capital of ") + QByteArray::number(quint8(small), 16);
            bool sameMark = false;
            for (int shift = -2; shift <= 2; ++shift) {
                const auto moved = [&](quint8 row) { return quint8(shift >= 0 ? row >> shift : row << -shift); };
                sameMark = sameMark || (capital[0] == moved(lower[0]) && capital[1] == moved(lower[1]));
            }
            QVERIFY2(sameMark, name.constData());
            QVERIFY2(std::popcount(quint8(capital[0] | capital[1])) >= 2, name.constData());
            QVERIFY2(capital[2] != 0 && capital[6] != 0, name.constData());
        }

        // OutText at the current position draws the same glyphs.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(cellAt(image, 24 + 8 * i, 48, 0xFFFFFF), drawn[i]);

        QVERIFY(carryOut({QStringLiteral("key:Return")}, QStringLiteral("litery"), session));
        expectEnd(session, executable, QStringLiteral("litery"));
    }

    // Keys typed into the graphics window reach crt's ReadKey and KeyPressed and the ReadLn and
    // Read of standard input, as they would from the terminal; what is typed into the terminal
    // counts as well.
    void keysReachTheProgram_data()
    {
        // The uses clause is a column because crt changes how the keyboard is read: the same body
        // can be tried with and without it.
        QTest::addColumn<QByteArray>("uses");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QByteArray>("output");
        // ReadKey is followed by the character's number, so keys without a visible character, such
        // as Escape, can be compared as well.
        const QByteArray readKey = "  c := ReadKey;\r\n  writeln('klawisz ', ord(c));\r\n";
        const QByteArray readLine = "  ReadLn(s);\r\n  writeln('wiersz [', s, ']');\r\n";
        QTest::newRow("ReadKey, a letter") << QByteArray("crt, graph") << readKey << Steps{"key:x"}
                                           << QByteArray("klawisz 120");
        QTest::newRow("ReadKey, Escape") << QByteArray("crt, graph") << readKey << Steps{"key:Escape"}
                                         << QByteArray("klawisz 27");
        QTest::newRow("ReadKey, Enter") << QByteArray("crt, graph") << readKey << Steps{"key:Return"}
                                        << QByteArray("klawisz 13");
        // The key symbol aogonek has to arrive as 165, which is A5 in hexadecimal, the byte of ą
        // in code page 852. It is one of the symbols that initTestCase adds to the display.
        QTest::newRow("ReadKey, a Polish letter") << QByteArray("crt, graph") << readKey << Steps{"key:aogonek"}
                                                  << QByteArray("klawisz 165");
        // A key without a character gives two values, first 0 and then a code of its own, so
        // ReadKey has to be called twice. The arrow gives 72 and F1 gives 59.
        QTest::newRow("ReadKey, an arrow")
            << QByteArray("crt, graph") << QByteArray("  c := ReadKey;\r\n  writeln('klawisz ', ord(c), ' ', ord(ReadKey));\r\n")
            << Steps{"key:Up"} << QByteArray("klawisz 0 72");
        QTest::newRow("ReadKey, F1")
            << QByteArray("crt, graph") << QByteArray("  c := ReadKey;\r\n  writeln('klawisz ', ord(c), ' ', ord(ReadKey));\r\n")
            << Steps{"key:F1"} << QByteArray("klawisz 0 59");
        // Under crt the combination is an ordinary key with code 3. Without crt it ends the
        // program, which interruptInTheWindow checks.
        QTest::newRow("ReadKey, Ctrl+C under crt") << QByteArray("crt, graph") << readKey << Steps{"key:ctrl+c"}
                                                   << QByteArray("klawisz 3");
        // The pause lets the loop go round many times with no key waiting, at 10 milliseconds a
        // turn, so a KeyPressed that was true too early would end it before q is sent. The ReadKey
        // afterwards shows that KeyPressed left the key in place.
        QTest::newRow("KeyPressed")
            << QByteArray("crt, graph")
            << QByteArray("  repeat Delay(10) until KeyPressed;\r\n  writeln('wcisniety ', ReadKey);\r\n")
            << Steps{"wait:300", "key:q"} << QByteArray("wcisniety q");
        QTest::newRow("ReadKey, from the terminal") << QByteArray("crt, graph") << readKey << Steps{"terminal:k"}
                                                    << QByteArray("klawisz 107");
        QTest::newRow("ReadLn") << QByteArray("graph") << readLine << Steps{"type:ab", "key:Return"}
                                << QByteArray("wiersz [ab]");
        QTest::newRow("ReadLn under crt") << QByteArray("crt, graph") << readLine << Steps{"type:ab", "key:Return"}
                                          << QByteArray("wiersz [ab]");
        // Backspace has to take the x out of the line before Enter delivers it, so just ab is
        // left.
        QTest::newRow("ReadLn, Backspace") << QByteArray("graph") << readLine
                                           << Steps{"type:abx", "key:BackSpace", "key:Return"} << QByteArray("wiersz [ab]");
        // Two letters typed as key symbols arrive as the single bytes BE and A2, not as UTF-8.
        QTest::newRow("ReadLn, Polish letters") << QByteArray("graph") << readLine
                                                << Steps{"key:zabovedot", "key:oacute", "key:Return"}
                                                << QByteArray("wiersz [\xBE\xA2]");
        QTest::newRow("ReadLn, from the terminal") << QByteArray("graph") << readLine << Steps{"terminal:cd\r"}
                                                   << QByteArray("wiersz [cd]");
        // The pause keeps the two sources in order: the terminal's line should be read by the
        // first ReadLn before the window's keys arrive for the second.
        QTest::newRow("ReadLn, from both")
            << QByteArray("graph") << QByteArray("  ReadLn(s);\r\n  ReadLn(t);\r\n  writeln('wiersze [', s, '] [', t, ']');\r\n")
            << Steps{"terminal:cd\r", "wait:300", "type:ab", "key:Return"} << QByteArray("wiersze [cd] [ab]");
        // Numbers are read from the same line buffer as strings: 12 + 34 = 46.
        QTest::newRow("Read of numbers")
            << QByteArray("graph") << QByteArray("  Read(a, b);\r\n  writeln('suma ', a + b);\r\n")
            << Steps{"type:12 34", "key:Return"} << QByteArray("suma 46");
    }
    void keysReachTheProgram()
    {
        QFETCH(QByteArray, uses);
        QFETCH(QByteArray, body);
        QFETCH(Steps, steps);
        QFETCH(QByteArray, output);
        // The variables that the different bodies use are declared together here, so a row needs
        // to bring nothing but its statements.
        const QString executable = compile(QStringLiteral("klawisze"),
                                           "uses " + uses + ";\r\n"
                                           "var gd, gm, a, b: integer; c: char; s, t: string;\r\n"
                                           "begin\r\n"
                                           "  gd := Detect;\r\n"
                                           "  InitGraph(gd, gm, '');\r\n"
                                           "  writeln('czekam');\r\n" + body +
                                           "  CloseGraph;\r\n"
                                           "end.\r\n");
        QVERIFY(!executable.isEmpty());
        TerminalSession session = start(executable, "klawisze");
        // This word is written after InitGraph has returned. Keys sent before it could find no
        // window.
        QVERIFY(session.waitForOutput("czekam"));
        QVERIFY(carryOut(steps, QStringLiteral("klawisze"), session));
        // The result is waited for before the end is checked, and a failure shows everything the
        // program wrote.
        QVERIFY2(session.waitForOutput(output, 10000), session.output().constData());
        expectEnd(session, executable, QStringLiteral("klawisze"));
    }

    // While the window is open the terminal behind it echoes nothing, window keys nor its own;
    // when the window closes, the program ends or Ctrl+C ends it, the terminal is as it was:
    // lines return to the left edge and typing shows again.
    void terminalKeepsItsMode_data()
    {
        QTest::addColumn<QByteArray>("uses");
        QTest::addColumn<QByteArray>("ending"); // after ReadLn(s)
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QByteArray>("output"); // once the window has closed; empty: none
        const QByteArray closeGraph = "  CloseGraph;\r\n  writeln('po oknie [', s, ']');\r\n  writeln('drugi wiersz');\r\n  ReadLn;\r\n";
        const Steps typed{"type:ab", "key:Return"};
        QTest::newRow("CloseGraph") << QByteArray("graph") << closeGraph << typed
                                    << QByteArray("po oknie [ab]\r\ndrugi wiersz\r\n");
        QTest::newRow("CloseGraph under crt") << QByteArray("crt, graph") << closeGraph << typed
                                              << QByteArray("po oknie [ab]\r\ndrugi wiersz\r\n");
        QTest::newRow("ends in graphics mode") << QByteArray("graph") << QByteArray("  writeln('koniec [', s, ']');\r\n  Halt;\r\n")
                                               << typed << QByteArray("koniec [ab]\r\n");
        QTest::newRow("ends in graphics mode under crt")
            << QByteArray("graph, crt") << QByteArray("  writeln('koniec [', s, ']');\r\n  Halt;\r\n") << typed
            << QByteArray("koniec [ab]\r\n");
        QTest::newRow("Ctrl+C") << QByteArray("graph") << QByteArray("  writeln('za daleko');\r\n")
                                << Steps{"type:ab", "key:ctrl+c"} << QByteArray();
    }
    void terminalKeepsItsMode()
    {
        QFETCH(QByteArray, uses);
        QFETCH(QByteArray, ending);
        QFETCH(Steps, steps);
        QFETCH(QByteArray, output);
        const QString executable = compile(QStringLiteral("tryb"),
                                           "uses " + uses + ";\r\n"
                                           "var gd, gm: integer; s: string;\r\n"
                                           "begin\r\n"
                                           "  gd := Detect;\r\n"
                                           "  InitGraph(gd, gm, '');\r\n"
                                           "  writeln('czekam');\r\n"
                                           "  ReadLn(s);\r\n" + ending +
                                           "end.\r\n");
        QVERIFY(!executable.isEmpty());
        TerminalSession session = start(executable, "tryb");
        QVERIFY(session.waitForOutput("czekam\r\n"));
        QCOMPARE(session.settings().c_lflag & (ECHO | ECHONL), tcflag_t(0));
        QVERIFY(carryOut(steps, QStringLiteral("tryb"), session));
        if (output.isEmpty()) {
            const std::optional<int> status = session.waitForExit(10000);
            QVERIFY(status && WIFSIGNALED(*status));
        } else {
            QVERIFY2(session.waitForOutput(output, 10000), session.output().constData());
        }
        // Nothing typed into the window showed in the terminal.
        QVERIFY2(session.output().startsWith("czekam\r\n") || session.output().contains("\x1b[mczekam\r\n"),
                 session.output().constData());
        QVERIFY2(!session.output().contains("czekam\r\nab"), session.output().constData());
        if (ending.contains("CloseGraph") && !uses.contains("crt"))
            QVERIFY(isCooked(session.settings()));
        if (!output.isEmpty() && ending.contains("ReadLn;")) {
            session.type("\r");
            QVERIFY(session.waitForExit(10000));
        }
        QVERIFY(session.waitForExit(10000));
        QVERIFY(isCooked(session.settings()));
        QCOMPARE(processesOf(executable), 0);
    }

    // Ctrl+C in the window ends a program that reads lines, as it does in the terminal; so does
    // the window's close button, as it does for ptcgraph's own crt.
    void interruptInTheWindow_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::newRow("Ctrl+C") << Steps{"key:ctrl+c"};
        QTest::newRow("close button") << Steps{"close"};
    }
    void interruptInTheWindow()
    {
        QFETCH(Steps, steps);
        // The last writeln is reached only when ReadLn returns. Its text in the output would mean
        // that the program went on after the interrupt.
        const QString executable = compile(QStringLiteral("przerwij"),
                                           "uses graph;\r\n"
                                           "var gd, gm: integer;\r\n"
                                           "begin\r\n"
                                           "  gd := Detect;\r\n"
                                           "  InitGraph(gd, gm, '');\r\n"
                                           "  writeln('czekam');\r\n"
                                           "  ReadLn;\r\n"
                                           "  writeln('za daleko');\r\n"
                                           "end.\r\n");
        QVERIFY(!executable.isEmpty());
        TerminalSession session = start(executable, "przerwij");
        QVERIFY(session.waitForOutput("czekam"));
        QVERIFY(carryOut(steps, QStringLiteral("przerwij"), session));
        // The raw wait status is needed here, because it tells an end by signal from an ordinary
        // exit code. expectEnd cannot be used: it demands an exit with code 0.
        const std::optional<int> status = session.waitForExit(10000);
        QVERIFY(status);
        QVERIFY(WIFSIGNALED(*status));
        // Both ways have to end in SIGINT, the signal that Ctrl+C sends in a terminal, also when
        // the window was closed and no key was pressed.
        QCOMPARE(WTERMSIG(*status), SIGINT);
        QVERIFY(!session.output().contains("za daleko"));
        QCOMPARE(processesOf(executable), 0);
    }

    // Through the run terminal's wait mode, as Ctrl+F9 runs it: the window takes the title the
    // run command gives, keys typed there reach the program, and the hold line follows.
    void throughTheWaitMode()
    {
        // The executable's name differs from the title set below, so a window found under that
        // title must have taken it from the environment.
        const QString executable = compile(QStringLiteral("run-7"),
                                           "uses graph;\r\n"
                                           "var gd, gm: integer; s: string;\r\n"
                                           "begin\r\n"
                                           "  gd := Detect;\r\n"
                                           "  InitGraph(gd, gm, '');\r\n"
                                           "  writeln('czekam');\r\n"
                                           "  ReadLn(s);\r\n"
                                           "  CloseGraph;\r\n"
                                           "  writeln('wiersz [', s, '] ', length(s));\r\n"
                                           "end.\r\n");
        QVERIFY(!executable.isEmpty());
        // Stays in force until the end of the test, unlike the one in start, because the session
        // is created here directly.
        const EnvironmentOverride title("VORNIK_PROGRAM_TITLE", "Żółw");
        TerminalSession::Setup setup;
        setup.workingDirectory = m_executables.path();
        TerminalSession session({QStringLiteral(VORNIK_PROGRAM_DIR "vornik"), QStringLiteral("--run-and-wait"), executable},
                                setup);
        QVERIFY(session.waitForOutput("czekam"));
        // Three keys in code page 852 are three bytes, and the program reports a length of 3. In
        // UTF-8 the ż alone would take two bytes and the length would be 4.
        QVERIFY(carryOut({QStringLiteral("key:zabovedot"), QStringLiteral("type:ab"), QStringLiteral("key:Return")},
                         QStringLiteral("Żółw"), session));
        // The wait mode shows the program's code page 852 in UTF-8.
        QVERIFY2(session.waitForOutput("wiersz [żab] 3"), session.output().constData());
        QVERIFY(session.waitForOutput("Program zakończył działanie (kod 0)."));
        // The wait mode holds the terminal after the program has ended. Enter lets it go, and
        // without it expectEnd would wait in vain.
        session.type("\r");
        // The exit status checked is that of the wait mode, while the process count looks for the
        // program itself.
        expectEnd(session, executable, QStringLiteral("Żółw"));
    }

    // A key pressed in the window and not read before CloseGraph is read after it, as the
    // keyboard buffer kept it.
    void unreadKeyOutlivesTheWindow()
    {
        // A 0 in this file means that the kernel refuses the TIOCSTI request, with which a program
        // puts characters into its terminal's input. The unread key cannot be handed over then, so
        // the test is skipped and not failed.
        if (readFileBytes(QStringLiteral("/proc/sys/dev/tty/legacy_tiocsti")).trimmed() == "0")
            QSKIP("this system does not let a program put input back into its terminal");
        // The loop asks KeyPressed but does not read the key. ReadKey comes only after CloseGraph,
        // when the window that received the key is gone.
        const QString executable = compile(QStringLiteral("bufor"),
                                           "uses crt, graph;\r\n"
                                           "var gd, gm: integer;\r\n"
                                           "begin\r\n"
                                           "  gd := Detect;\r\n"
                                           "  InitGraph(gd, gm, '');\r\n"
                                           "  writeln('czekam');\r\n"
                                           "  repeat Delay(10) until KeyPressed;\r\n"
                                           "  CloseGraph;\r\n"
                                           "  writeln('po oknie ', ReadKey);\r\n"
                                           "end.\r\n");
        QVERIFY(!executable.isEmpty());
        TerminalSession session = start(executable, "bufor");
        QVERIFY(session.waitForOutput("czekam"));
        // The pause gives the loop time to run with no key before w is pressed.
        QVERIFY(carryOut({QStringLiteral("wait:200"), QStringLiteral("key:w")}, QStringLiteral("bufor"), session));
        QVERIFY2(session.waitForOutput("po oknie w", 10000), session.output().constData());
        expectEnd(session, executable, QStringLiteral("bufor"));
    }

    // Without a display InitGraph says in Polish that the program needs the desktop and sets
    // GraphResult as Turbo Pascal's does without its hardware; a program that draws all the same
    // ends at its first drawing with that line alone, no exception nor runtime error.
    void withoutADisplay_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output"); // the program's own; empty: none
        QTest::newRow("checks GraphResult")
            << QByteArray("  blad := GraphResult;\r\n"
                          "  if blad <> grOk then begin\r\n"
                          "    writeln('blad ', blad, ' ', gd, ' ', GraphResult); Halt(3);\r\n"
                          "  end;\r\n")
            << 3 << QByteArray("blad -2 -2 0\n");
        QTest::newRow("draws all the same") << QByteArray("  SetColor(Yellow); Circle(320, 240, 100);\r\n") << 1
                                            << QByteArray();
        QTest::newRow("DetectGraph") << QByteArray("  DetectGraph(gd, gm);\r\n  writeln('wykryto ', gd, ' ', GraphResult);\r\n")
                                     << 0 << QByteArray("wykryto -2 -2\n");
    }
    void withoutADisplay()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        const QString executable = compile(QStringLiteral("bez-ekranu"),
                                           "uses graph;\r\n"
                                           "var gd, gm, blad: integer;\r\n"
                                           "begin\r\n"
                                           "  gd := Detect;\r\n"
                                           "  InitGraph(gd, gm, '');\r\n" + body +
                                           "  writeln('za daleko');\r\n"
                                           "end.\r\n");
        QVERIFY(!executable.isEmpty());
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        process.setProcessEnvironment(environment);
        process.start(executable, {});
        QVERIFY(process.waitForFinished(20000));
        const QByteArray said = process.readAllStandardError(), written = process.readAllStandardOutput();
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        QCOMPARE(said, QByteArray("Program graficzny potrzebuje pulpitu: InitGraph nie ma gdzie otworzy\x86 okna "
                                  "(nie ma ekranu X, zmienna DISPLAY). Uruchom program na pulpicie.\n"));
        QCOMPARE(written, output + (exitCode == 0 ? QByteArray("za daleko\n") : QByteArray()));
    }

    // Input from a file is the program's, window or not.
    void redirectedInputIsReadAsGiven()
    {
        const QString executable = compile(QStringLiteral("plik"),
                                           "uses crt, graph;\r\n"
                                           "var gd, gm: integer; s: string;\r\n"
                                           "begin\r\n"
                                           "  gd := Detect;\r\n"
                                           "  InitGraph(gd, gm, '');\r\n"
                                           "  ReadLn(s);\r\n"
                                           "  CloseGraph;\r\n"
                                           "  writeln('[', s, ']');\r\n"
                                           "end.\r\n");
        QVERIFY(!executable.isEmpty());
        // The program reads this file as standard input, so no terminal session is used and no
        // keys are sent. A program that waited for its window instead would run into the time
        // limit below.
        const QString input = m_executables.filePath(QStringLiteral("wejscie.txt"));
        writeFileBytes(input, "z pliku\n");
        QProcess process;
        process.setStandardInputFile(input);
        // Both output channels are read as one, so that the order of what was written is kept.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(executable, {});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        // Just the end is compared, since other output may come before the line. The brackets show
        // that the line break is not part of the string.
        QVERIFY(process.readAll().endsWith("[z pliku]\n"));
    }

    // What the programs of a first course draw, each to its last statement with keys sent, and
    // nothing of them left behind.
    void courseProgramsRunToTheirEnd_data()
    {
        // Each row brings its own declarations and statements, and courseProgramsRunToTheirEnd
        // puts them between a common InitGraph and CloseGraph. Most rows print a pixel or a
        // measure whose value follows from the drawing, so a call that did nothing would be
        // noticed.
        QTest::addColumn<QByteArray>("declarations");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QByteArray>("output"); // written before the end
        const QByteArray noVariables;
        // The point 320, 240 lies on the diagonal drawn in LightGreen, which is colour 10. At x =
        // 320 the line is at 320 * 479 / 639, about 240.
        QTest::newRow("lines") << noVariables
                               << QByteArray("  SetColor(LightGreen);\r\n"
                                             "  Line(0, 0, GetMaxX, GetMaxY); Line(0, GetMaxY, GetMaxX, 0);\r\n"
                                             "  SetLineStyle(DashedLn, 0, ThickWidth); Line(0, 240, 639, 240);\r\n"
                                             "  MoveTo(10, 10); LineTo(100, 10); LineRel(0, 90);\r\n"
                                             "  Rectangle(200, 100, 440, 380);\r\n"
                                             "  writeln('piksel ', GetPixel(320, 240));\r\n"
                                             "  ReadKey;\r\n")
                               << Steps{"output:piksel", "key:space"} << QByteArray("piksel 10");
        // The point is 150 to the right of the centre, on the circle with r * 15 = 150, so r and
        // the colour are 10. The ellipse crosses that height at 200 from the centre and leaves the
        // point alone.
        QTest::newRow("circles") << QByteArray("var r: integer;\r\n")
                                 << QByteArray("  for r := 1 to 15 do begin\r\n"
                                               "    SetColor(r); Circle(320, 240, r * 15);\r\n"
                                               "  end;\r\n"
                                               "  Ellipse(320, 240, 0, 360, 200, 50);\r\n"
                                               "  Arc(100, 100, 0, 90, 50);\r\n"
                                               "  writeln('piksel ', GetPixel(320 + 150, 240));\r\n"
                                               "  ReadLn;\r\n")
                                 << Steps{"output:piksel", "key:Return"} << QByteArray("piksel 10");
        // Point 30, 250 is in the first bar, which reaches from 10 to 50. Its style 0 fills with
        // the background colour, so 0 is right although the colour set is 1. The other bars go
        // through the remaining styles.
        QTest::newRow("bars with SetFillStyle")
            << QByteArray("var i: integer;\r\n")
            << QByteArray("  for i := 0 to 11 do begin\r\n"
                          "    SetFillStyle(i, i + 1);\r\n"
                          "    Bar(10 + i * 50, 100, 50 + i * 50, 400);\r\n"
                          "  end;\r\n"
                          "  SetFillStyle(SolidFill, Red); Bar3D(100, 420, 200, 470, 10, TopOn);\r\n"
                          "  PieSlice(550, 60, 0, 135, 40);\r\n"
                          "  writeln('piksel ', GetPixel(30, 250));\r\n"
                          "  ReadKey;\r\n")
            << Steps{"output:piksel", "key:Return"} << QByteArray("piksel 0");
        // The fills stop at the white outlines: 1 is Blue in the square, 2 is Green in the circle,
        // and 0 at a point outside both shows that nothing leaked out.
        QTest::newRow("FloodFill")
            << noVariables
            << QByteArray("  SetColor(White); Rectangle(100, 100, 300, 300);\r\n"
                          "  Circle(500, 240, 60);\r\n"
                          "  SetFillStyle(SolidFill, Blue); FloodFill(200, 200, White);\r\n"
                          "  SetFillStyle(SolidFill, Green); FloodFill(500, 240, White);\r\n"
                          "  writeln('piksele ', GetPixel(200, 200), ' ', GetPixel(500, 240), ' ', GetPixel(50, 50));\r\n"
                          "  ReadKey;\r\n")
            << Steps{"output:piksele", "key:x"} << QByteArray("piksele 1 2 0");
        // The last SetTextStyle goes back to size 1, so three characters of 8 pixels give 24. The
        // size 3 set earlier must no longer count.
        QTest::newRow("OutTextXY")
            << noVariables
            << QByteArray("  SetColor(Yellow); OutTextXY(10, 10, 'Wynik:');\r\n"
                          "  SetTextStyle(DefaultFont, HorizDir, 3); OutTextXY(10, 40, 'Du\xBEy');\r\n"
                          "  SetTextJustify(CenterText, CenterText); OutTextXY(320, 240, '\xDA\xC4\xBF');\r\n"
                          "  SetTextStyle(DefaultFont, VertDir, 1); OutTextXY(600, 400, 'pion');\r\n"
                          "  writeln('szerokosc ', TextWidth('abc'));\r\n"
                          "  ReadLn;\r\n")
            << Steps{"output:szerokosc", "key:Return"} << QByteArray("szerokosc 24");
        // The last turn has x = 580 and draws around 600. The loop leaves x at 600, so the first
        // point is in that ellipse and has colour 11, LightCyan. The second is where the first
        // ellipse was, and is 0 because ClearDevice wiped it.
        QTest::newRow("animation with Delay and ClearDevice")
            << QByteArray("var x: integer;\r\n")
            << QByteArray("  x := 0;\r\n"
                          "  while x < 600 do begin\r\n"
                          "    ClearDevice;\r\n"
                          "    SetFillStyle(SolidFill, LightCyan); FillEllipse(x + 20, 240, 20, 20);\r\n"
                          "    Delay(5);\r\n"
                          "    x := x + 20;\r\n"
                          "  end;\r\n"
                          "  writeln('piksele ', GetPixel(x, 240), ' ', GetPixel(20, 240));\r\n"
                          "  ReadKey;\r\n")
            << Steps{"output:piksele", "key:Escape"} << QByteArray("piksele 11 0");
        // The pause lets some frames be drawn before the key. KeyPressed ends the loop and the key
        // is still there for ReadKey.
        QTest::newRow("animation until a key")
            << QByteArray("var x: integer;\r\n")
            << QByteArray("  x := 0;\r\n"
                          "  repeat\r\n"
                          "    SetColor(Black); Circle(x mod 640, 240, 30);\r\n"
                          "    x := x + 4;\r\n"
                          "    SetColor(White); Circle(x mod 640, 240, 30);\r\n"
                          "    Delay(10);\r\n"
                          "  until KeyPressed;\r\n"
                          "  writeln('klawisz ', ReadKey);\r\n")
            << Steps{"wait:300", "key:k"} << QByteArray("klawisz k");
        // The 100 by 100 points all have to give back the colour they were set to, hence 10000.
        QTest::newRow("GetPixel and PutPixel")
            << QByteArray("var x, y, n: integer;\r\n")
            << QByteArray("  for y := 0 to 99 do for x := 0 to 99 do PutPixel(x, y, (x + y) mod 16);\r\n"
                          "  n := 0;\r\n"
                          "  for y := 0 to 99 do for x := 0 to 99 do\r\n"
                          "    if GetPixel(x, y) = (x + y) mod 16 then n := n + 1;\r\n"
                          "  writeln('zgodnych ', n);\r\n"
                          "  ReadLn;\r\n")
            << Steps{"output:zgodnych", "key:Return"} << QByteArray("zgodnych 10000");
        // Halt keeps the program from reaching the common CloseGraph and the writeln after it, so
        // this body writes the final word itself. The window still has to disappear.
        QTest::newRow("ends in graphics mode")
            << noVariables << QByteArray("  writeln('koniec');\r\n  ReadKey;\r\n  Halt;\r\n")
            << Steps{"output:koniec", "key:Return"} << QByteArray("koniec");
        // The body closes the first window and opens another in a mode of its own choice, so
        // carryOut has to look for the window afresh. Both results are 0 for no error, and the
        // mode has 640 x 350 pixels in 16 colours.
        QTest::newRow("GraphResult and a mode by name")
            << QByteArray("var blad: integer;\r\n")
            << QByteArray("  blad := GraphResult;\r\n"
                          "  CloseGraph;\r\n"
                          "  gd := VGA; gm := VGAMed;\r\n"
                          "  InitGraph(gd, gm, '');\r\n"
                          "  writeln('wynik ', blad, ' ', GraphResult, ' ', GetMaxX, 'x', GetMaxY, ' ', GetMaxColor);\r\n"
                          "  ReadKey;\r\n")
            << Steps{"output:wynik", "key:Return"} << QByteArray("wynik 0 0 639x349 15");
    }
    void courseProgramsRunToTheirEnd()
    {
        QFETCH(QByteArray, declarations);
        QFETCH(QByteArray, body);
        QFETCH(Steps, steps);
        QFETCH(QByteArray, output);
        // The row's declarations follow the common var section, so they begin with a var of their
        // own. The variables gd and gm are shared and may be set again by a body.
        const QString executable = compile(QStringLiteral("kurs"),
                                           "program kurs;\r\n"
                                           "uses crt, graph;\r\n"
                                           "var gd, gm: integer;\r\n" + declarations +
                                           "begin\r\n"
                                           "  gd := Detect;\r\n"
                                           "  InitGraph(gd, gm, '');\r\n" + body +
                                           "  CloseGraph;\r\n"
                                           "  writeln('koniec');\r\n"
                                           "end.\r\n");
        QVERIFY(!executable.isEmpty());
        TerminalSession session = start(executable, "kurs");
        // Rows whose steps begin with "output:" send their key after the drawing is finished,
        // since the text is written behind the last drawing call.
        QVERIFY(carryOut(steps, QStringLiteral("kurs"), session));
        QVERIFY2(session.waitForOutput(output), session.output().constData());
        // This word stands after the row's statements, so it shows that the program got through to
        // its end and was not stopped on the way.
        QVERIFY2(session.waitForOutput("koniec", 10000), session.output().constData());
        expectEnd(session, executable, QStringLiteral("kurs"));
    }

    // On a screen with room for it the window shows the picture at a whole multiple, each pixel
    // a square block, centred.
    void largeScreenShowsAWholeMultiple()
    {
        const QString executable = compile(QStringLiteral("duzy"), textbook);
        QVERIFY(!executable.isEmpty());
        const VirtualDisplay large(QStringLiteral("1920x1080x24"));
        // The program and the X tools inherit DISPLAY from this process, so the one override sends
        // all of them to the new display until the test ends.
        const EnvironmentOverride display("DISPLAY", large.name());
        TerminalSession session = start(executable, "duzy");
        QVERIFY(session.waitForOutput("tryb 9 2 639 479 15"));
        const QString window = findWindow(QStringLiteral("duzy"));
        QVERIFY(!window.isEmpty());
        // No window manager here: no frame.
        QCOMPARE(geometry(window), QRect(320, 60, 1280, 960));
        const QImage image = grabWhen(window, [](const QImage &shot) { return countOf(shot, 0xFFFF55) > 0; });
        // Each pixel of the picture is now four on the screen, so the threshold is four times the
        // one for the ordinary size.
        QVERIFY(countOf(image, standardPalette[14]) > 400);
        // The factor is 2: the width would allow 1920 / 640 = 3, but 1080 / 480 gives only 2 whole
        // times. The steps of 2 go from block to block, beginning at the corner of the picture,
        // and the three other pixels of a block must equal its first.
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) {
                const QRgb pixel = image.pixel(x, y);
                if (image.pixel(x + 1, y) != pixel || image.pixel(x, y + 1) != pixel || image.pixel(x + 1, y + 1) != pixel)
                    QFAIL(qPrintable(QStringLiteral("the block at %1, %2 is not one colour").arg(x).arg(y)));
            }
        QVERIFY(carryOut({QStringLiteral("key:Return")}, QStringLiteral("duzy"), session));
        expectEnd(session, executable, QStringLiteral("duzy"));
    }

    // On two monitors side by side the window is centred on the primary one, not across the seam.
    void centredOnThePrimaryMonitor()
    {
        const QString executable = compile(QStringLiteral("monitor"), textbook);
        QVERIFY(!executable.isEmpty());
        const VirtualDisplay wide(QStringLiteral("2048x768x24"));
        // Two monitors of the same size lie on one wide screen, and the second, at x = 1024, is
        // the primary. Centring on the whole screen or on the first monitor would give a different
        // x.
        QVERIFY(defineMonitors(wide.name(), {QRect(0, 0, 1024, 768), QRect(1024, 0, 1024, 768)}, 1));
        const EnvironmentOverride display("DISPLAY", wide.name());
        TerminalSession session = start(executable, "monitor");
        QVERIFY(session.waitForOutput("tryb 9 2 639 479 15"));
        QVERIFY(!findWindow(QStringLiteral("monitor")).isEmpty());
        // Tried again until it fits, because the window may be found before it has reached its
        // place. The expected left edge is 1024 + (1024 - 640) / 2 = 1216, and the top is (768 -
        // 480) / 2 = 144.
        QTRY_COMPARE(geometry(findWindow(QStringLiteral("monitor"))), QRect(1024 + 192, 144, 640, 480));
        QVERIFY(carryOut({QStringLiteral("key:Return")}, QStringLiteral("monitor"), session));
        expectEnd(session, executable, QStringLiteral("monitor"));
    }

private:
    // Compiles source with the kit as F9 does and keeps the executable under name; empty when the
    // compiler said anything.
    QString compile(const QString &name, const QByteArray &source)
    {
        writeFileBytes(m_work->filePath(QStringLiteral("source.pas")), source);
        const ConsoleCommandResult result = runToEnd(
            m_work->filePath(Platform::compilerDriverName()), {m_work->filePath(QStringLiteral("source.pas"))},
            m_work->path());
        if (!result.output.isEmpty()) {
            qWarning("%s", result.output.constData());
            return {};
        }
        const QString executable = m_executables.filePath(name);
        QFile::remove(executable);
        if (!QFile::rename(m_work->filePath(QStringLiteral("source") + Platform::executableSuffix()), executable))
            return {};
        return executable;
    }

    // The program on a terminal of its own, as the run terminal starts it, titled as the run
    // command titles it (nothing: the executable's own name).
    TerminalSession start(const QString &executable, const QByteArray &title)
    {
        // The override lasts for this call only, so the session has to be started before the
        // function returns.
        const EnvironmentOverride variable("VORNIK_PROGRAM_TITLE", title);
        // A variable set to nothing is not the same as one that is absent, and running by hand
        // means absent. So it is removed after the override has been made.
        if (title.isEmpty())
            qunsetenv("VORNIK_PROGRAM_TITLE");
        TerminalSession::Setup setup;
        setup.workingDirectory = m_executables.path();
        return TerminalSession({executable}, setup);
    }

    // The window titled so, as xdotool finds it within ten seconds; empty when none is.
    QString findWindow(const QString &title)
    {
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            // xdotool takes the name as a regular expression. The title is escaped and anchored at
            // both ends, so a window that merely contains it, such as a terminal showing the path,
            // is not taken.
            const QStringList found = x11Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                                                           '^' + QRegularExpression::escape(title) + '$'})
                                          .split('\n', Qt::SkipEmptyParts);
            // Just a single match is accepted. With none or several the search goes on until the
            // time is over, which also covers a window that is about to vanish.
            if (found.size() == 1)
                return found[0];
            QThread::msleep(50);
        }
        return {};
    }

    // Shown when a window was not found, to tell a wrong title from a missing window.
    static QString windowList() { return x11Tool(QStringLiteral("wmctrl"), {QStringLiteral("-l")}); }

    // The window's client area on the screen, as xwininfo reads it.
    static QRect geometry(const QString &window)
    {
        const QString info = x11Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
        // Takes the first number after the label, with its sign, since a position may be negative.
        // A label that is missing gives 0, because the empty capture does not convert.
        auto field = [&](const char *name) {
            const QRegularExpression pattern(QLatin1String(name) + QStringLiteral(":\\s*(-?\\d+)"));
            return pattern.match(info).captured(1).toInt();
        };
        return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
    }

    static QMargins frameExtents(const QString &window)
    {
        const QString extents =
            x11Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")});
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
        // The property lists left, right, top, bottom, while QMargins takes left, top, right,
        // bottom, so the second and third values change places. For "= 1, 2, 20, 4" the result is
        // QMargins(1, 20, 2, 4).
        return QMargins(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(2).toInt(),
                        match.captured(4).toInt());
    }

    static QString rectText(const QRect &rect)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
    }

    // The window's pixels once ready says they hold the drawing (the window is updated a moment
    // after the program draws), or the last ones read after five seconds.
    QImage grabWhen(const QString &window, const std::function<bool(const QImage &)> &ready)
    {
        const QString file = m_executables.filePath(QStringLiteral("okno.png"));
        const QDeadlineTimer deadline(5000);
        QImage image;
        // At least one picture is taken, however late it is. When ready never agrees, the last
        // picture is returned all the same, and the caller's own checks decide.
        do {
            // The file name is reused, so a failed import would otherwise leave the previous
            // picture to be read as the new one. With the file gone the image is null and the loop
            // tries again.
            QFile::remove(file);
            x11Tool(QStringLiteral("import"), {QStringLiteral("-window"), window, file});
            // One known pixel format, whatever the PNG file used, for the colour comparisons in
            // cellAt and countOf.
            image = QImage(file).convertToFormat(QImage::Format_RGB32);
            if (!image.isNull() && ready(image))
                break;
            QThread::msleep(50);
        } while (!deadline.hasExpired());
        return image;
    }

    // Carries out the steps on the program whose window is titled so; false, with a warning, when
    // one cannot be.
    bool carryOut(const Steps &steps, const QString &title, TerminalSession &session)
    {
        for (const QString &step : steps) {
            // Split at the first colon: "key:Up Return" gives "key" and "Up Return". Later colons
            // stay in the value, and "close" has an empty one.
            const QString what = step.section(':', 0, 0);
            const QString value = step.section(':', 1);
            if (what == QLatin1String("close")) {
                // As the window manager's close button does.
                if (findWindow(title).isEmpty())
                    return false;
                // With -F the title must match exactly, and -c asks the window to close instead of
                // ending its program by force.
                x11Tool(QStringLiteral("wmctrl"), {QStringLiteral("-F"), QStringLiteral("-c"), title});
            } else if (what == QLatin1String("terminal")) {
                session.type(value.toUtf8());
            } else if (what == QLatin1String("wait")) {
                // The terminal's output is read during the pause, so the program is not held up by
                // a full terminal buffer.
                session.readFor(value.toInt());
            } else if (what == QLatin1String("output")) {
                if (!session.waitForOutput(value.toUtf8())) {
                    qWarning("no \"%s\" in: %s", qPrintable(value), session.output().constData());
                    return false;
                }
            } else {
                // The window is found anew: a program may have closed one and opened another.
                const QString window = findWindow(title);
                // The search has already waited ten seconds at this point, so a window that opens
                // slowly is not reported.
                if (window.isEmpty()) {
                    qWarning("no window %s for %s", qPrintable(title), qPrintable(step));
                    return false;
                }
                // The focus and the keys go into one xdotool command, which carries them out in
                // order. With --sync it waits until the window has the focus before the keys are
                // sent.
                QStringList arguments{QStringLiteral("windowfocus"), QStringLiteral("--sync"), window};
                // Key names are separate arguments, so "Up Return" presses two keys in turn, while
                // "ctrl+c" stays one combination. Any other kind of step is typed as letters, 30
                // milliseconds apart.
                if (what == QLatin1String("key"))
                    arguments << QStringLiteral("key") << value.split(' ');
                else
                    arguments << QStringLiteral("type") << QStringLiteral("--delay") << QStringLiteral("30") << value;
                x11Tool(QStringLiteral("xdotool"), arguments);
            }
        }
        return true;
    }

    // The program ends by itself, well, its window closes and no process of it is left.
    void expectEnd(TerminalSession &session, const QString &executable, const QString &title)
    {
        const std::optional<int> status = session.waitForExit(10000);
        // An empty status means that the program was still running after ten seconds. The output
        // shows how far it got.
        QVERIFY2(status, session.output().constData());
        // WEXITSTATUS has a meaning only after WIFEXITED is true, so the order of the two matters.
        // A death by signal fails here as well.
        QVERIFY2(WIFEXITED(*status) && WEXITSTATUS(*status) == 0, session.output().constData());
        // The search is made once and directly, because findWindow would spend its ten seconds
        // looking for a window that should be gone.
        QCOMPARE(x11Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                                     '^' + QRegularExpression::escape(title) + '$'}),
                 QString());
        QCOMPARE(processesOf(executable), 0);
    }

    // How many processes run the executable, by the first word of their command lines.
    static int processesOf(const QString &executable)
    {
        int count = 0;
        const QByteArray path = QFile::encodeName(executable);
        // The directories in /proc whose names are numbers are the processes. The others, such as
        // /proc/sys, are left out by the conversion.
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            entry.toInt(&number);
            if (!number)
                continue;
            // The arguments in cmdline are separated by zero bytes, and the first is the path the
            // program was started with. A process that ended after the listing cannot be opened
            // and is not counted. The wait mode carries the path as a later argument, so it is not
            // counted either.
            QFile commandLine(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
            if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().split('\0').value(0) == path)
                ++count;
        }
        return count;
    }

    std::unique_ptr<TempProgramFolder> m_program;
    std::unique_ptr<WorkDirectory> m_work;
    // Holds the compiled programs under their own names, and also the pictures and the input file.
    // It is the working directory of the sessions and is removed with the test object.
    QTemporaryDir m_executables;
};

// Creates no GUI application, so the test process itself has no connection to a display. That lets
// a test change DISPLAY for the programs it starts, while QImage still works for reading the
// pictures.
QTEST_GUILESS_MAIN(TestGraph)
#include "tst_graph.moc"
