// SPDX-License-Identifier: GPL-3.0-or-later
// Runtime errors read from what a program printed as it ended: the code, the exception, the line
// its backtrace names, the Polish sentence, and the report the wait mode writes for Vornik.
#include "terminal/RunReport.h"
#include "terminal/RuntimeError.h"

#include <QtTest>

// Gives printed output, exit codes and signal names to the report functions as plain values and
// compares what they return; no program is run. The tests follow the data: output to RuntimeError,
// RuntimeError to a sentence, an exit or a signal to a RunReport, and a RunReport to text and
// back. Most come in pairs, where the _data function fills rows and its partner fetches them by
// column name. The metatype declarations let the project's own types be columns, and the toString
// overloads show them when a comparison fails.
Q_DECLARE_METATYPE(RuntimeError)
Q_DECLARE_METATYPE(std::optional<RuntimeError>)
Q_DECLARE_METATYPE(RunReport)

// For the messages of failed comparisons.
char *toString(const SourcePlace &place)
{
    // QCOMPARE finds these overloads through the argument's type and frees the result with
    // delete[], so it has to come from QTest::toString.
    return QTest::toString(QStringLiteral("%1:%2").arg(place.file).arg(place.line));
}
char *toString(const std::optional<RuntimeError> &error)
{
    if (!error)
        return QTest::toString("none");
    // Missing parts still print something: no number gives 0 and no place gives "-". Code 216
    // alone reads "216  0 -", with an empty class name between the two spaces.
    return QTest::toString(QStringLiteral("%1 %2 %3 %4")
                               .arg(error->code)
                               .arg(error->exceptionClass)
                               .arg(error->exceptionFor.value_or(0))
                               .arg(error->place ? QStringLiteral("%1:%2").arg(error->place->file).arg(error->place->line)
                                                 : QStringLiteral("-")));
}
char *toString(const RunReport &report)
{
    return QTest::toString(report.sentence + QStringLiteral(" @ ")
                           + (report.place ? QStringLiteral("%1:%2").arg(report.place->file).arg(report.place->line)
                                           : QStringLiteral("-")));
}

namespace {

// The order differs from that of RuntimeError's fields, where the place comes last. Here it is
// second, so rows without an exception can stop after it: error(200, at(5)).
RuntimeError error(int code, std::optional<SourcePlace> place = std::nullopt, const QString &exceptionClass = {},
                   std::optional<int> exceptionFor = std::nullopt)
{
    return {code, exceptionClass, exceptionFor, place};
}

// The default is the name under which the compiler's input shows up in a backtrace; rows about a
// unit pass their own file name.
SourcePlace at(int line, const QString &file = QStringLiteral("source.pas"))
{
    return {file, line};
}

// What Free Pascal prints, with -gl, for a division by zero on line 5.
const QByteArray divisionByZero = "Runtime error 200 at $00000000004011B2\n"
                                  "  $00000000004011B2  main,  line 5 of source.pas\n"
                                  "  $0000000000422FBC\n\n";

} // namespace

class TestRuntimeError : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs an output with the exit code the program ended with. Both count: an empty
    // optional is expected where the text and the code do not agree on a runtime error.
    void errorIsReadFromTheOutput_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<std::optional<RuntimeError>>("expected");
        QTest::newRow("division by zero") << divisionByZero << 200 << std::optional(error(200, at(5)));
        // The report need not begin its line, as the program may have written without a line end
        // before it, and a terminal turns each \n into \r\n.
        QTest::newRow("after the program's own output, on a terminal")
            << QByteArray("wynik: Runtime error 200 at $00000000004011B2\r\n"
                          "  $00000000004011B2  main,  line 5 of source.pas\r\n  $0000000000422FBC\r\n")
            << 200 << std::optional(error(200, at(5)));
        QTest::newRow("first frame without a line: in the library")
            << QByteArray("Runtime error 202 at $00000000004172BC\n  $00000000004172BC\n"
                          "  $00000000004011A3  R,  line 7 of source.pas\n  $00000000004011A3  R,  line 7 of source.pas\n")
            << 202 << std::optional(error(202, at(7)));
        QTest::newRow("in a unit beside the program")
            << QByteArray("Runtime error 201 at $0000000000401200\n"
                          "  $0000000000401200  ILE,  line 12 of mojmodul.pas\n"
                          "  $00000000004011A3  main,  line 4 of source.pas\n")
            << 201 << std::optional(error(201, at(12, "mojmodul.pas")));
        QTest::newRow("line 0 is no line")
            << QByteArray("Runtime error 200 at $1\n  $1  main,  line 0 of source.pas\n  $2  main,  line 4 of source.pas\n")
            << 200 << std::optional(error(200, at(4)));
        QTest::newRow("a path that ends in a folder names no file")
            << QByteArray("Runtime error 200 at $1\n  $1  main,  line 2 of units/\n  $2  main,  line 4 of source.pas\n")
            << 200 << std::optional(error(200, at(4)));
        // Just the part after the last slash is kept as the file, whatever folders come before it.
        QTest::newRow("a unit by its path from the work directory")
            << QByteArray("Runtime error 200 at $1\n  $1  DWA,  line 9 of ../../home/uczen/prace/mojmodul.pas\n") << 200
            << std::optional(error(200, at(9, "mojmodul.pas")));
        // The error still counts without a place; the code alone is enough for a sentence.
        QTest::newRow("no line information")
            << QByteArray("Runtime error 216 at $0000000000401196\n  $0000000000401196\n  $0000000000422FAC\n")
            << 216 << std::optional(error(216));
        // An unhandled exception ends the program with 217, and its class is the text before the
        // colon on the second line. EConvertError stands for no runtime error number, so
        // exceptionFor stays empty.
        QTest::newRow("unhandled exception")
            << QByteArray("An unhandled exception occurred at $000000000043BA07:\n"
                          "EConvertError: \"x\" is an invalid integer\n"
                          "  $000000000043BA07\n  $0000000000401194  main,  line 5 of source.pas\n\n")
            << 217 << std::optional(error(217, at(5), "EConvertError"));
        // The code stays 217, as the program ended with it, while exceptionFor holds the number of
        // the matching runtime error, 200.
        QTest::newRow("exception for a runtime error")
            << QByteArray("An unhandled exception occurred at $00000000004011B2:\nEDivByZero: Division by zero\n"
                          "  $00000000004011B2  main,  line 6 of source.pas\n")
            << 217 << std::optional(error(217, at(6), "EDivByZero", 200));
        // One class covers many input and output errors, so the number comes from the message:
        // "File not found" gives 2.
        QTest::newRow("input and output exception by its message")
            << QByteArray("An unhandled exception occurred at $0000000000401300:\nEInOutError: File not found\n"
                          "  $0000000000401300  main,  line 9 of source.pas\n")
            << 217 << std::optional(error(217, at(9), "EInOutError", 2));
        // A program may print such a text itself, or pass on another's. The exit code 200 belongs
        // to the last report, and so does the line: 5, not 2.
        QTest::newRow("the last report counts")
            << QByteArray("Runtime error 5 at $1\n  $1  main,  line 2 of source.pas\n") + divisionByZero << 200
            << std::optional(error(200, at(5)));
        QTest::newRow("a frame line after the end of the backtrace does not count")
            << QByteArray("Runtime error 200 at $1\n  $1\nkoniec\n  $2  main,  line 9 of source.pas\n") << 200
            << std::optional(error(200));
        // The exit code alone proves nothing, since a program can choose it with Halt; the printed
        // report must be there too.
        QTest::newRow("Halt(200) is no runtime error") << QByteArray("wynik 3\n") << 200 << std::optional<RuntimeError>();
        // The text says 200 but the program ended with 3, so the report is not about this end.
        QTest::newRow("a report of another code") << divisionByZero << 3 << std::optional<RuntimeError>();
        // An exception report counts with exit code 217 alone.
        QTest::newRow("an exception report with another exit code")
            << QByteArray("An unhandled exception occurred at $1:\nEFoo: x\n") << 1 << std::optional<RuntimeError>();
        // Exit code 0 here makes sure that an unreadable number is not taken for a matching zero.
        QTest::newRow("no number") << QByteArray("Runtime error x at $1\n") << 0 << std::optional<RuntimeError>();
        QTest::newRow("nothing printed") << QByteArray() << 0 << std::optional<RuntimeError>();
    }
    void errorIsReadFromTheOutput()
    {
        QFETCH(QByteArray, output);
        QFETCH(int, exitCode);
        QFETCH(std::optional<RuntimeError>, expected);
        QCOMPARE(runtimeErrorIn(output, exitCode), expected);
    }

    void sentenceSaysWhatAndWhere_data()
    {
        QTest::addColumn<RuntimeError>("error");
        QTest::addColumn<QString>("sentence"); // empty: none
        QTest::newRow("the example") << error(200, at(5)) << "Błąd wykonania 200: dzielenie przez zero (wiersz 5).";
        QTest::newRow("no line") << error(216) << "Błąd wykonania 216: naruszenie ochrony pamięci.";
        // The file is named when it is not source.pas, as the line would otherwise be looked for
        // in the program.
        QTest::newRow("another file") << error(201, at(12, "mojmodul.pas"))
                                      << "Błąd wykonania 201: wartość poza zakresem (mojmodul.pas, wiersz 12).";
        QTest::newRow("file not found") << error(2, at(5)) << "Błąd wykonania 2: nie znaleziono pliku (wiersz 5).";
        // The exception's class is joined with the meaning of the error it stands for: 217 at the
        // front, but the words of 200 after the dash.
        QTest::newRow("exception standing for a runtime error")
            << error(217, at(6), "EDivByZero", 200)
            << "Błąd wykonania 217: nieobsłużony wyjątek EDivByZero – dzielenie przez zero (wiersz 6).";
        // With no number to borrow a meaning from, this class has words of its own.
        QTest::newRow("conversion exception")
            << error(217, at(5), "EConvertError")
            << "Błąd wykonania 217: nieobsłużony wyjątek EConvertError – tekst nie daje się zamienić na wartość (wiersz 5).";
        // A class that is not known is named without an explanation.
        QTest::newRow("exception of the program's own")
            << error(217, at(3), "EMojBlad") << "Błąd wykonania 217: nieobsłużony wyjątek EMojBlad (wiersz 3).";
        // A code without a meaning gives no sentence at all, even though its line is known.
        QTest::newRow("unknown code") << error(218, at(5)) << "";
    }
    void sentenceSaysWhatAndWhere()
    {
        QFETCH(RuntimeError, error);
        QFETCH(QString, sentence);
        // value_or turns a missing sentence into an empty one, so the rows can hold plain strings;
        // the two cases are not told apart here.
        QCOMPARE(runtimeErrorSentence(error).value_or(QString()), sentence);
    }

    // Every code of the documented list has its meaning, and only those.
    void meaningsOfTheDocumentedCodes()
    {
        const QList<int> documented = {2,   3,   4,   5,   6,   100, 101, 102, 103, 104, 105, 106, 200, 201, 202, 203, 204,
                                       205, 206, 207, 210, 211, 212, 213, 214, 215, 216, 217, 219, 222, 227, 229, 231};
        QSet<QString> seen;
        // All values that fit in an exit code of one byte are tried, so a meaning given to a code
        // outside the list fails as well as a missing one.
        for (int code = 0; code < 256; ++code) {
            const std::optional<QString> meaning = runtimeErrorMeaning(code);
            QCOMPARE(meaning.has_value(), documented.contains(code));
            if (meaning) {
                // The meaning follows a colon or a dash inside a sentence, so it must begin with a
                // small letter.
                QVERIFY(!meaning->isEmpty() && meaning->at(0).isLower());
                seen.insert(*meaning);
            }
        }
        // A set drops duplicates, so equal sizes show that no two codes share the same words.
        QCOMPARE(seen.size(), documented.size());
    }

    // Signals that come from a fault in the program get a sentence; those by which it is told to
    // stop get none.
    void crashSignals_data()
    {
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("SIGSEGV") << QByteArray("SIGSEGV") << "Błąd wykonania: naruszenie ochrony pamięci (sygnał SIGSEGV).";
        QTest::newRow("SIGFPE") << QByteArray("SIGFPE") << "Błąd wykonania: błąd operacji arytmetycznej (sygnał SIGFPE).";
        QTest::newRow("SIGABRT") << QByteArray("SIGABRT") << "Błąd wykonania: program przerwał sam siebie (abort) (sygnał SIGABRT).";
        QTest::newRow("interrupt: asked for") << QByteArray("SIGINT") << "";
        QTest::newRow("kill: asked for") << QByteArray("SIGKILL") << "";
        QTest::newRow("termination: asked for") << QByteArray("SIGTERM") << "";
    }
    void crashSignals()
    {
        QFETCH(QByteArray, signal);
        QFETCH(QString, sentence);
        QCOMPARE(crashSignalSentence(signal).value_or(QString()), sentence);
        // A signal brings no backtrace, so its report has no place. For the signals without a
        // sentence this expects an empty report.
        QCOMPARE(signalReport(signal), (RunReport{sentence, std::nullopt}));
    }

    // Output and exit code go straight to a report here, so reading the error and wording it are
    // checked together. An empty RunReport means there is nothing to say.
    void reportOfAnExit_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<RunReport>("report");
        QTest::newRow("runtime error")
            << divisionByZero << 200 << RunReport{"Błąd wykonania 200: dzielenie przez zero (wiersz 5).", at(5)};
        QTest::newRow("ended well") << QByteArray("Hello\n") << 0 << RunReport{};
        // A code other than 0 without a printed report is an ordinary end chosen by the program.
        QTest::newRow("Halt(3)") << QByteArray() << 3 << RunReport{};
        // An unknown code keeps the hold line of an exit, and Vornik says nothing.
        QTest::newRow("unknown code") << QByteArray("Runtime error 218 at $1\n  $1  main,  line 2 of source.pas\n") << 218
                                      << RunReport{};
    }
    void reportOfAnExit()
    {
        QFETCH(QByteArray, output);
        QFETCH(int, exitCode);
        QFETCH(RunReport, report);
        QCOMPARE(exitReport(output, exitCode), report);
    }

    // Writing and reading have to agree on the format: the Polish letters must survive, and both a
    // missing place and an empty report must come back as they were.
    void reportFileReadsBack_data()
    {
        QTest::addColumn<RunReport>("report");
        QTest::newRow("with a place") << RunReport{"Błąd wykonania 200: dzielenie przez zero (wiersz 5).", at(5)};
        QTest::newRow("another file") << RunReport{"Błąd wykonania 201: x (mojmodul.pas, wiersz 12).", at(12, "mojmodul.pas")};
        QTest::newRow("no place") << RunReport{"Błąd wykonania: naruszenie ochrony pamięci (sygnał SIGSEGV).", std::nullopt};
        QTest::newRow("nothing to say") << RunReport{};
    }
    void reportFileReadsBack()
    {
        QFETCH(RunReport, report);
        QCOMPARE(readRunReport(runReportText(report)), report);
    }

    // Text that the writer would not produce: what can't be used is dropped, and the rest of the
    // report is kept.
    void reportFileReadsWhatItKnows_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<RunReport>("report");
        QTest::newRow("empty") << QByteArray() << RunReport{};
        // A key that is not known and a line without an equals sign are passed over, and the
        // sentence between them is still read.
        QTest::newRow("unknown lines") << QByteArray("kod=200\nsentence=x\njunk\n") << RunReport{"x", std::nullopt};
        // A place needs both a file and a line; half of one gives none, but the sentence stays.
        QTest::newRow("line without file") << QByteArray("sentence=x\nline=5\n") << RunReport{"x", std::nullopt};
        // Lines count from 1, so 0 makes the place invalid even with a file.
        QTest::newRow("line 0") << QByteArray("sentence=x\nfile=source.pas\nline=0\n") << RunReport{"x", std::nullopt};
        // The whole value must be a number: "5a" is not read as 5.
        QTest::newRow("line no number") << QByteArray("sentence=x\nfile=source.pas\nline=5a\n") << RunReport{"x", std::nullopt};
        // The line is split at its first equals sign; later ones belong to the value.
        QTest::newRow("equals sign in the sentence") << QByteArray("sentence=a = b\n") << RunReport{"a = b", std::nullopt};
    }
    void reportFileReadsWhatItKnows()
    {
        QFETCH(QByteArray, text);
        QFETCH(RunReport, report);
        QCOMPARE(readRunReport(text), report);
    }

    void tailKeepsTheEnd()
    {
        OutputTail tail;
        // Three bytes short of full, so the five that follow overflow by two and the two oldest
        // letters go. What stays is capacity - 5 times "a", then "bcdef".
        tail.append(QByteArray(OutputTail::capacity - 3, 'a'));
        tail.append("bcdef");
        QCOMPARE(tail.bytes().size(), OutputTail::capacity);
        QVERIFY(tail.bytes().startsWith("aaa"));
        QVERIFY(tail.bytes().endsWith("abcdef"));
        // The tail is already full here, so each new byte pushes out an old one, and the size must
        // not change.
        tail.append(divisionByZero);
        QVERIFY(tail.bytes().endsWith(divisionByZero));
        QCOMPARE(tail.bytes().size(), OutputTail::capacity);
    }
};

// Needs no display: the program gets a QCoreApplication, which is enough as these tests use no
// widgets.
QTEST_GUILESS_MAIN(TestRuntimeError)
#include "tst_runtimeerror.moc"
