// SPDX-License-Identifier: GPL-3.0-or-later
// The GDB/MI reader on lines that GDB 13 wrote while debugging Free Pascal programs here.
#include "debugger/MiRecord.h"

#include <QtTest>

namespace {

// A value by a dotted path of names and 0-based list positions: "frame.args", "stack.1.line".
const MiValue *at(const MiValue &root, const QByteArray &path)
{
    // The pointer moves down the tree one step at a time and nothing is copied, so the result
    // points into root and is valid only as long as root is.
    const MiValue *value = &root;
    // Splitting an empty path gives one empty step, not none, so it would look for a field with an
    // empty name; the test calls this only with a path that isn't empty. A name containing a dot
    // can't be reached.
    for (const QByteArray &step : path.split('.')) {
        bool isIndex = false;
        const int index = step.toInt(&isIndex);
        // A step that reads as a number is taken as a position, even inside a tuple. In
        // "stack.1.line" the 1 picks the second child of stack, whatever its name, and "line" is
        // then looked up by name in it.
        if (isIndex) {
            // The sign is checked before the cast, because a negative int turned into size_t would
            // become a huge number. A position past the end gives null, like a missing name.
            if (index < 0 || size_t(index) >= value->children.size())
                return nullptr;
            value = &value->children[size_t(index)].value;
        } else if (!(value = value->field(step))) {
            // The condition above assigns as well as tests: value already holds the field found,
            // or null when there is none.
            return nullptr;
        }
    }
    return value;
}

} // namespace

class TestMiRecord : public QObject {
    Q_OBJECT
private slots:
    // Each row names one value deep in the record instead of spelling out the whole tree. The rest
    // of the tree is covered only by the printing and reading back at the end of the test.
    void realAnswers_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("token"); // -1: none
        QTest::addColumn<QByteArray>("className");
        QTest::addColumn<QByteArray>("path"); // into the results; for a stream, empty
        QTest::addColumn<QByteArray>("expected"); // that value's text, or the stream's text

        using K = MiRecord::Kind;
        QTest::newRow("prompt") << QByteArray("(gdb) ") << int(K::Prompt) << qint64(-1) << QByteArray() << QByteArray() << QByteArray();
        // With an empty path on a record that isn't a stream, no value is looked up; kind, token,
        // class and the reading back are still compared.
        QTest::newRow("done, no results") << QByteArray("1^done") << int(K::Result) << qint64(1) << QByteArray("done")
                                          << QByteArray() << QByteArray();
        // The path crosses three shapes: a field of the results, a field of a tuple, and a bare
        // value in a list, which has no name and can only be reached by its position.
        QTest::newRow("breakpoint tuple with a list of values")
            << QByteArray("3^done,bkpt={number=\"1\",type=\"breakpoint\",disp=\"keep\",enabled=\"y\",addr=\"0x00000000004011fc\","
                          "func=\"$main\",file=\"d.pas\",fullname=\"/tmp/i20-probe/d.pas\",line=\"39\",thread-groups=[\"i1\"],"
                          "times=\"0\",original-location=\"d.pas:39\"}")
            << int(K::Result) << qint64(3) << QByteArray("done") << QByteArray("bkpt.thread-groups.0") << QByteArray("i1");
        // The entries of this list are results that all bear the name frame, so the position tells
        // them apart and the name is left out of the path.
        QTest::newRow("list of results, nested")
            << QByteArray("5^done,stack=[frame={level=\"0\",addr=\"0x0000000000401181\",func=\"Dodaj\",file=\"d.pas\","
                          "fullname=\"/tmp/i20-probe/d.pas\",line=\"28\",arch=\"i386:x86-64\"},frame={level=\"1\","
                          "addr=\"0x000000000040138f\",func=\"$main\",file=\"d.pas\",fullname=\"/tmp/i20-probe/d.pas\","
                          "line=\"55\",arch=\"i386:x86-64\"}]")
            << int(K::Result) << qint64(5) << QByteArray("done") << QByteArray("stack.1.line") << QByteArray("55");
        QTest::newRow("list of tuples")
            << QByteArray("6^done,variables=[{name=\"a\",arg=\"1\",value=\"0\"},{name=\"ile\",arg=\"1\",value=\"2\"},"
                          "{name=\"pom\",value=\"0\"}]")
            << int(K::Result) << qint64(6) << QByteArray("done") << QByteArray("variables.2.name") << QByteArray("pom");
        // The list must be found although it is empty: at() has to return a value, not null, and
        // the text of that value is empty.
        QTest::newRow("empty list") << QByteArray("62^done,variables=[]") << int(K::Result) << qint64(62) << QByteArray("done")
                                    << QByteArray("variables") << QByteArray();
        // Two layers of escapes lie here, C++ and MI. The reader gets two backslashes before 276
        // and gives back one, with the digits left as plain characters; it must not go on to turn
        // them into a byte.
        QTest::newRow("escaped quotes and backslashes in a value")
            << QByteArray("9^done,value=\"\\\"Za\\\\276\\\\242\\\\210\\\\206\\\"\"") << int(K::Result) << qint64(9)
            << QByteArray("done") << QByteArray("value") << QByteArray("\"Za\\276\\242\\210\\206\"");
        QTest::newRow("a character in quotes")
            << QByteArray("10^done,value=\"65 'A'\"") << int(K::Result) << qint64(10) << QByteArray("done")
            << QByteArray("value") << QByteArray("65 'A'");
        // Here a single backslash stands before the digits, so \304\205 becomes the two bytes C4
        // 85. The expected literal is split before "b.pas." because b is a hexadecimal digit and
        // would otherwise be read as part of \x85.
        QTest::newRow("error record, octal escapes of UTF-8")
            << QByteArray("1^error,msg=\"No source file named z\\304\\205b.pas.\"") << int(K::Result) << qint64(1)
            << QByteArray("error") << QByteArray("msg") << QByteArray("No source file named z\xc4\x85" "b.pas.");
        QTest::newRow("error with quoted words")
            << QByteArray("10^error,msg=\"No symbol \\\"low\\\" in current context.\"") << int(K::Result) << qint64(10)
            << QByteArray("error") << QByteArray("msg") << QByteArray("No symbol \"low\" in current context.");
        QTest::newRow("running, no token") << QByteArray("^running") << int(K::Result) << qint64(-1) << QByteArray("running")
                                           << QByteArray() << QByteArray();
        QTest::newRow("exit") << QByteArray("^exit") << int(K::Result) << qint64(-1) << QByteArray("exit") << QByteArray() << QByteArray();
        QTest::newRow("stopped at a breakpoint, arguments in the frame")
            << QByteArray("*stopped,reason=\"breakpoint-hit\",disp=\"keep\",bkptno=\"1\",frame={addr=\"0x0000000000401181\","
                          "func=\"Dodaj\",args=[{name=\"a\",value=\"0\"},{name=\"ile\",value=\"2\"}],file=\"d.pas\","
                          "fullname=\"/tmp/i20-probe/d.pas\",line=\"28\",arch=\"i386:x86-64\"},thread-id=\"1\","
                          "stopped-threads=\"all\",core=\"5\"")
            << int(K::ExecAsync) << qint64(-1) << QByteArray("stopped") << QByteArray("frame.args.1.value") << QByteArray("2");
        QTest::newRow("stopped, empty list in a tuple")
            << QByteArray("*stopped,reason=\"end-stepping-range\",frame={addr=\"0x00000000004011fc\",func=\"$main\",args=[],"
                          "file=\"d.pas\",fullname=\"/tmp/i20-probe/d.pas\",line=\"39\",arch=\"i386:x86-64\"},thread-id=\"1\","
                          "stopped-threads=\"all\",core=\"12\"")
            << int(K::ExecAsync) << qint64(-1) << QByteArray("stopped") << QByteArray("frame.line") << QByteArray("39");
        // Values stay text: the leading zero of "03" is kept, and turning it into a number is left
        // to the caller.
        QTest::newRow("exited with a code") << QByteArray("*stopped,reason=\"exited\",exit-code=\"03\"") << int(K::ExecAsync)
                                            << qint64(-1) << QByteArray("stopped") << QByteArray("exit-code") << QByteArray("03");
        QTest::newRow("running, all threads") << QByteArray("*running,thread-id=\"all\"") << int(K::ExecAsync) << qint64(-1)
                                              << QByteArray("running") << QByteArray("thread-id") << QByteArray("all");
        QTest::newRow("program started") << QByteArray("=thread-group-started,id=\"i1\",pid=\"20846\"") << int(K::NotifyAsync)
                                         << qint64(-1) << QByteArray("thread-group-started") << QByteArray("pid")
                                         << QByteArray("20846");
        QTest::newRow("library with a list of ranges")
            << QByteArray("=library-loaded,id=\"/lib64/ld-linux-x86-64.so.2\",target-name=\"/lib64/ld-linux-x86-64.so.2\","
                          "host-name=\"/lib64/ld-linux-x86-64.so.2\",symbols-loaded=\"0\",thread-group=\"i1\","
                          "ranges=[{from=\"0x00007ffff7fcb060\",to=\"0x00007ffff7ff0111\"}]")
            << int(K::NotifyAsync) << qint64(-1) << QByteArray("library-loaded") << QByteArray("ranges.0.to")
            << QByteArray("0x00007ffff7ff0111");
        // The blanks, brackets and semicolons in "SmallInt [5]" and the descriptions stand inside
        // quotes, so they must not count as structure. The name symbols occurs at two levels, and
        // the path goes through both.
        QTest::newRow("globals of the program's file")
            << QByteArray("7^done,symbols={debug=[{filename=\"d.pas\",fullname=\"/tmp/i20-probe/d.pas\",symbols=[{name=\"b\","
                          "type=\"Boolean\",description=\"static Boolean b;\"},{name=\"t\",type=\"SmallInt [5]\","
                          "description=\"static SmallInt t[5];\"}]}]}")
            << int(K::Result) << qint64(7) << QByteArray("done") << QByteArray("symbols.debug.0.symbols.1.type")
            << QByteArray("SmallInt [5]");
        QTest::newRow("children of a variable")
            << QByteArray("9^done,numchild=\"3\",children=[child={name=\"var1.1\",exp=\"1\",numchild=\"0\",value=\"5\","
                          "type=\"SmallInt\"},child={name=\"var1.2\",exp=\"2\",numchild=\"0\",value=\"6\",type=\"SmallInt\"}],"
                          "has_more=\"0\"")
            << int(K::Result) << qint64(9) << QByteArray("done") << QByteArray("children.1.exp") << QByteArray("2");
        // After reading, \t and \n are one byte each, and the two blanks after the tab are kept.
        QTest::newRow("console stream with a tab and a line break")
            << QByteArray("~\"28\\t  pom := a + ile;\\n\"") << int(K::Console) << qint64(-1) << QByteArray() << QByteArray()
            << QByteArray("28\t  pom := a + ile;\n");
        QTest::newRow("console stream with quotes")
            << QByteArray("~\"Using host libthread_db library \\\"/lib/x86_64-linux-gnu/libthread_db.so.1\\\".\\n\"")
            << int(K::Console) << qint64(-1) << QByteArray() << QByteArray()
            << QByteArray("Using host libthread_db library \"/lib/x86_64-linux-gnu/libthread_db.so.1\".\n");
        QTest::newRow("log stream") << QByteArray("&\"Fatal signal: \"") << int(K::Log) << qint64(-1) << QByteArray()
                                    << QByteArray() << QByteArray("Fatal signal: ");
        QTest::newRow("target stream") << QByteArray("@\"900\\n\"") << int(K::Target) << qint64(-1) << QByteArray() << QByteArray()
                                       << QByteArray("900\n");
        // Carriage returns at the end of the line must not become part of the class, which is
        // compared with plain "done".
        QTest::newRow("carriage returns at the end") << QByteArray("2^done\r\r") << int(K::Result) << qint64(2) << QByteArray("done")
                                                 << QByteArray() << QByteArray();
    }
    void realAnswers()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, kind);
        QFETCH(qint64, token);
        QFETCH(QByteArray, className);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, expected);
        const std::optional<MiRecord> record = parseMiRecord(line);
        // The lines below dereference the record, so the test has to stop here when nothing was
        // read.
        QVERIFY(record);
        QCOMPARE(int(record->kind), kind);
        // A missing token is mapped to -1, the mark used in the rows, which no token written as
        // digits can equal.
        QCOMPARE(record->token ? qint64(*record->token) : qint64(-1), token);
        QCOMPARE(record->className, className);
        // This relies on the order of the enum: the stream kinds must lie from Console to Log. A
        // stream kind outside that range would reach the next branch and, as its path is empty,
        // have its text left uncompared.
        if (kind >= int(MiRecord::Kind::Console) && kind <= int(MiRecord::Kind::Log)) {
            QCOMPARE(record->text, expected);
        } else if (!path.isEmpty()) {
            const MiValue *value = at(record->results, path);
            // A path that leads nowhere is reported by name, and the test ends before the null
            // pointer is used.
            QVERIFY2(value, path.constData());
            QCOMPARE(value->text, expected);
        }
        // Printed back, the record reads the same.
        QCOMPARE(parseMiRecord(printMiRecord(*record)), record);
    }

    // Each line here departs from the format in one place, and the reader has to refuse it as a
    // whole instead of returning the part it understood.
    void whatIsNoRecord_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("empty") << QByteArray();
        // Digits at the start look like a token, but no record sign follows them. Output of the
        // debugged program can look like this, so digits alone must not be enough.
        QTest::newRow("the program's own output") << QByteArray("900");
        QTest::newRow("an unterminated c-string") << QByteArray("~\"Reading symbols");
        QTest::newRow("text after a stream") << QByteArray("~\"a\" b");
        QTest::newRow("unclosed tuple") << QByteArray("^done,bkpt={number=\"1\"");
        QTest::newRow("result without a value") << QByteArray("^done,value=");
        QTest::newRow("result without a name") << QByteArray("^done,=\"1\"");
        QTest::newRow("trailing comma") << QByteArray("^done,");
        // A list holds either bare values or named results; the first entry here is a value and
        // the second a result.
        QTest::newRow("values and results mixed in a list") << QByteArray("^done,x=[\"a\",b=\"c\"]");
        QTest::newRow("no class") << QByteArray("^,a=\"1\"");
        // The number is larger than 64 bits can hold. It must be refused, not wrapped round to
        // some other token.
        QTest::newRow("a token too long") << QByteArray("99999999999999999999999^done");
        QTest::newRow("a token alone") << QByteArray("12");
        // The brackets are balanced and an empty list is allowed, so depth alone is the reason to
        // refuse this line. The reader therefore needs a limit below 100 levels.
        QTest::newRow("nesting beyond any answer") << QByteArray("^done,a=") + QByteArray(100, '[') + QByteArray(100, ']');
        // The last byte is a lone backslash, so the reader must check for the end before it takes
        // the character after an escape.
        QTest::newRow("an escape at the end") << QByteArray("~\"abc\\");
    }
    void whatIsNoRecord()
    {
        QFETCH(QByteArray, line);
        // Comparing with nullopt, instead of testing for false, lets a failure go through the same
        // comparison of optional records as in realAnswers().
        QCOMPARE(parseMiRecord(line), std::nullopt);
    }

    void quotingGivesTheBytesBack_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("path with blanks and quotes") << QByteArray("/home/ala/moje \"programy\"/a b.pas:12");
        // The text ends in a backslash. Unless it is doubled, it would escape the closing quote
        // and leave the string without an end.
        QTest::newRow("backslashes") << QByteArray("C:\\x\\");
        // The eight bytes are a, 01, 1F, 7F, line feed, carriage return, tab and b.
        QTest::newRow("control bytes") << QByteArray("a\x01\x1f\x7f\n\r\tb", 8);
        // The three bytes after the blank aren't valid UTF-8, so quoting has to work on bytes; a
        // detour through decoded text would lose them.
        QTest::newRow("UTF-8 and bytes above 127") << QByteArray("zażółć \xbe\xa2\x88");
        // The length has to be given: built from the pointer alone, the array would end at the NUL
        // and hold just "a".
        QTest::newRow("NUL") << QByteArray("a\0b", 3);
    }
    void quotingGivesTheBytesBack()
    {
        QFETCH(QByteArray, text);
        const QByteArray quoted = miQuoted(text);
        // MI is read line by line, so a raw line feed inside the quotes would cut the string in
        // two. Both bytes have to leave miQuoted() as escapes.
        QVERIFY(!quoted.contains('\n') && !quoted.contains('\0'));
        // The tilde turns the quoted text into a console stream record, so the reader undoes the
        // quoting and its text can be compared with the original, byte for byte.
        const std::optional<MiRecord> record = parseMiRecord("~" + quoted);
        QVERIFY(record);
        QCOMPARE(record->text, text);
    }
};

// The reader and the quoting work on byte arrays alone, so this test runs without an application
// object. Code that needs an event loop or widgets would call for another main macro.
QTEST_APPLESS_MAIN(TestMiRecord)
#include "tst_mirecord.moc"
