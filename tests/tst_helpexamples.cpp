// SPDX-License-Identifier: GPL-3.0-or-later
// Every example of the help compiled with the kit, many at once, and every declaration checked
// against what the compiler accepts; a compiler message's wrong program gives that message, and
// the index finds its entry from the line the output pane shows, in Polish and in English.
#include "compiler/CompilerArguments.h"
#include "help/HelpIndex.h"
#include "platform/Platform.h"
#include "tests/support/TempProgramFolder.h"
#include "workdir/WorkDirectory.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// One program to compile and what came of it. The tests fill in the place, source and arguments,
// runAll the output and the result. Jobs keep their order in the list, so a test finds its results
// again by position, such as 2 * g or 3 * i.
struct CompileJob {
    QString where; // "system-we-wy.md:12 WriteLn (Przykład)"
    QString source;
    QStringList arguments; // beside -FE and the source
    QByteArray output;
    bool compiled = false;
};

// Runs the jobs, several compilers at a time, each in a folder of its own under the work directory
// (where fpc.cfg lies); returns when all have ended.
void runAll(QList<CompileJob> &jobs, const WorkDirectory &work)
{
    // Half the machine's threads, held between 2 and 8: 4 threads give 2 compilers, 12 give 6, 32
    // give 8.
    const int parallel = qBound(2, QThread::idealThreadCount() / 2, 8);
    const QString driver = work.filePath(Platform::compilerDriverName());
    qsizetype next = 0;
    qsizetype running = 0;
    QEventLoop loop;
    // Fills the free places up to the limit. It runs once at the start and again from each job
    // that ends. The locals it takes by reference stay alive because runAll waits in the loop
    // until the last job is done.
    std::function<void()> startMore = [&] {
        while (running < parallel && next < jobs.size()) {
            const qsizetype index = next++;
            // Numbered by position, so compilers running side by side never write the same
            // source.pas or output file. A later batch starts at 0 again and writes over the
            // sources of the one before.
            const QString folder = work.filePath(QStringLiteral("help-%1").arg(index));
            QDir().mkpath(folder);
            const QString sourcePath = folder + QStringLiteral("/source.pas");
            QFile file(sourcePath);
            const QByteArray bytes = jobs[index].source.toUtf8();
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                qFatal("cannot write %s", qPrintable(sourcePath));
            // Closed before the compiler starts: write may only have filled the buffer, and the
            // compiler would read a short file.
            file.close();
            auto *process = new QProcess(&loop);
            // Errors and ordinary messages come in one stream, so readAll gets both.
            process->setProcessChannelMode(QProcess::MergedChannels);
            process->setWorkingDirectory(work.path());
            ++running;
            // The process and index are taken by value, as they belong to one turn of the loop
            // above and are gone when the signal arrives. The output is read before the process is
            // given up for deletion.
            const auto ended = [&, process, index](bool compiled) {
                jobs[index].output = process->readAll();
                jobs[index].compiled = compiled;
                process->deleteLater();
                --running;
                // The count is already lowered, so this puts the next job in the freed place. Only
                // when nothing was left to start and nothing runs does the loop quit.
                startMore();
                if (running == 0 && next == jobs.size())
                    loop.quit();
            };
            QObject::connect(process, &QProcess::finished, process, [process, ended](int exitCode, QProcess::ExitStatus status) {
                ended(status == QProcess::NormalExit && exitCode == 0);
            });
            // A process that failed to start sends no finished signal, so it is counted out here.
            // Other errors are passed over: a crash also sends finished, and the job would be
            // counted twice.
            QObject::connect(process, &QProcess::errorOccurred, process, [ended](QProcess::ProcessError error) {
                if (error == QProcess::FailedToStart)
                    ended(false);
            });
            process->start(driver, QStringList{QStringLiteral("-FE") + folder} << jobs[index].arguments << sourcePath);
        }
    };
    startMore();
    // With no jobs, or when all have failed during start, nobody would be left to quit the loop
    // and exec would wait for ever.
    if (running > 0)
        loop.exec();
}

QString whereOf(const HelpEntry &entry, const QString &section)
{
    return QStringLiteral("%1:%2 %3 (%4)").arg(entry.topicFile).arg(entry.line).arg(entry.name, section);
}

QString failureText(const CompileJob &job, const QString &what)
{
    // Bytes, not characters: the cut may split a Polish letter, which then shows as a replacement
    // character in the report only.
    const QByteArray head = job.output.left(1200);
    return job.where + QStringLiteral(": ") + what + QStringLiteral("\n") + QString::fromUtf8(head);
}

// The number from the first "msg:" key, so "msg:123" gives 123. An entry without such a key gives
// nothing, and the tests use that to tell message entries from the rest. They ask whether a value
// is there, so even a 0 from an unreadable number counts as a message.
std::optional<int> messageNumberOf(const HelpEntry &entry)
{
    for (const QString &key : entry.keys)
        if (key.startsWith(QLatin1String("msg:")))
            return key.mid(4).toInt();
    return std::nullopt;
}

bool isRuntimeError(const HelpEntry &entry)
{
    return entry.name.startsWith(QStringLiteral("Błąd wykonania"));
}

// The units an example uses: its uses clause, as the declaration check needs them too.
QString usesClause(const QString &example)
{
    // "uses Crt, Graph;" gives "crt, graph". Lower case and single spaces let examples that differ
    // only in writing share a group; the same units in another order make a group of their own.
    static const QRegularExpression uses(QStringLiteral("\\buses\\s+([^;]+);"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = uses.match(example);
    return match.hasMatch() ? match.captured(1).simplified().toLower() : QString();
}

bool mentions(const QString &code, const QString &word)
{
    // A directive key is sought with its opening brace only, so "$R+" is found in "{$R+}" and in
    // "{$R+,Q+}".
    if (word.startsWith(QLatin1Char('$')))
        return code.contains(QLatin1Char('{') + word, Qt::CaseInsensitive);
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Keys that are not plain identifiers, such as "msg:123" or a phrase, never count as used.
    // What passes also needs no escaping in the pattern below.
    if (!plain.match(word).hasMatch())
        return false;
    // Whole words in either case: "copy" is found in "Copy(s, 1, 2)" but not in "CopyRect(r)".
    const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(word), QRegularExpression::CaseInsensitiveOption);
    return whole.match(code).hasMatch();
}

// One declaration to check: a routine's procedural type and its name, or a variable's type.
struct Declaration {
    QString where;
    // The units of the entry's example, also the key of the group it is checked in.
    QString uses;
    QString name;
    QString type;
    bool variable = false;
};

// "function IntToStr(Value: Longint): string;" gives IntToStr and "function(Value: Longint): string".
std::optional<Declaration> declarationOf(const QString &line)
{
    // The third part is the parameters and result without the closing semicolon or "overload;". It
    // may hold semicolons itself, as between two parameters, since the match must reach the end of
    // the line.
    static const QRegularExpression routine(
        QStringLiteral("^\\s*(procedure|function)\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(.*?);?\\s*(?:overload;)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression variable(QStringLiteral("^\\s*var\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*:\\s*(.+?);\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch match = routine.match(line); match.hasMatch())
        return Declaration{{}, {}, match.captured(2), match.captured(1).toLower() + match.captured(3).trimmed(), false};
    if (const QRegularExpressionMatch match = variable.match(line); match.hasMatch())
        return Declaration{{}, {}, match.captured(1), match.captured(2), true};
    return std::nullopt;
}

// A program that assigns each routine to a variable of its declared type ({$T+}: a variable's
// address to a pointer of its type); check i's lines are 2i + first and 2i + first + 1 apart.
QString checkProgram(const QList<Declaration> &checks, bool longStrings, int &firstLine)
{
    // The list must not be empty, and all its checks must need the same units, since only the
    // first one's uses clause is written.
    QString text = QStringLiteral("program DeclarationCheck;\n{$T+}\n{$H%1}\n").arg(longStrings ? '+' : '-');
    if (!checks.first().uses.isEmpty())
        text += QStringLiteral("uses %1;\n").arg(checks.first().uses);
    text += QStringLiteral("type\n");
    // The line of the first type: 5 without a uses clause, 6 with one. It is counted from the
    // text, so lines added above are followed.
    firstLine = int(text.count(QLatin1Char('\n'))) + 1;
    // Exactly one line for each check in all three sections. faultyChecks turns a message's line
    // back into a check by this layout and must change with it.
    for (qsizetype i = 0; i < checks.size(); ++i)
        text += checks[i].variable ? QStringLiteral("  T%1 = ^%2;\n").arg(i).arg(checks[i].type)
                                   : QStringLiteral("  T%1 = %2;\n").arg(i).arg(checks[i].type);
    text += QStringLiteral("var\n");
    for (qsizetype i = 0; i < checks.size(); ++i)
        text += QStringLiteral("  V%1: T%1;\n").arg(i);
    text += QStringLiteral("begin\n");
    // The compiler itself compares here: an assignment is refused when the declared type does not
    // fit the real routine or variable.
    for (qsizetype i = 0; i < checks.size(); ++i)
        text += checks[i].variable ? QStringLiteral("  V%1 := @%2;\n").arg(i).arg(checks[i].name)
                                   : QStringLiteral("  V%1 := %2;\n").arg(i).arg(checks[i].name);
    return text + QStringLiteral("end.\n");
}

// The checks of a program that the compiler found at fault, by the lines of its messages; all of
// them when it stopped before reaching every line.
QSet<qsizetype> faultyChecks(const CompileJob &job, qsizetype count, int firstLine)
{
    QSet<qsizetype> faulty;
    if (job.compiled)
        return faulty;
    // Takes the line and the message number from "source.pas(14,9) Error: (4001) ...". The number
    // is there because the jobs pass -vq.
    static const QRegularExpression place(QStringLiteral("^\\S+\\((\\d+),\\d+\\) (?:Error|Fatal): \\((\\d+)\\)"));
    const int varLine = firstLine + int(count) + 1;
    const int assignLine = varLine + int(count) + 1;
    bool named = false;
    for (const QByteArray &line : job.output.split('\n')) {
        const QRegularExpressionMatch match = place.match(QString::fromUtf8(line));
        if (!match.hasMatch())
            continue;
        const int at = match.captured(1).toInt();
        qsizetype index = -1;
        if (at >= firstLine && at < firstLine + count)
            index = at - firstLine;
        else if (at >= assignLine && at < assignLine + count)
            index = at - assignLine;
        // A syntax fault stops the compiler: what follows was never checked.
        if (index < 0 || match.captured(2).toInt() < 3000) {
            for (qsizetype i = 0; i < count; ++i)
                faulty.insert(i);
            return faulty;
        }
        faulty.insert(index);
        named = true;
    }
    // The compiler failed without a message that has a place, or never started, so no check can be
    // cleared.
    if (!named)
        for (qsizetype i = 0; i < count; ++i)
            faulty.insert(i);
    return faulty;
}

// Each fault in full: a test message would be cut short.
void reportEach(const QStringList &faults)
{
    // The text goes in as an argument, not as the format, because compiler output may hold percent
    // signs.
    for (const QString &fault : faults)
        qWarning("%s", qPrintable(fault));
}

} // namespace

// Checks the help's programs and declarations by compiling them. The folders and the index are set
// up once and shared. Each test gathers its jobs, runs them in a batch, collects the faults and
// fails once at the end, so one run shows them all.
class TestHelpExamples : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_work.create();
        m_work.copyCompilerDriver(m_program.path());
        m_work.copyNativeCompiler(m_program.path());
        m_work.writeCompilerConfig(m_program.path());
        m_index.loadFolder(m_program.filePath(QStringLiteral("lib/help")));
        QFile messages(polishMessageFilePath(m_program.path()));
        // A failure here ends the setup, and Qt Test then runs none of the tests.
        QVERIFY(messages.open(QIODevice::ReadOnly));
        m_index.addMessageFile(messages.readAll());
        // Without this an empty index would let the tests below pass, having looped over nothing.
        QVERIFY(m_index.entries().size() > 100);
    }

    // Message entries are left to compilerMessagesAreExplained, as one of their programs has to
    // fail. Only the first example block of an entry is compiled, and programs are compiled but
    // not run.
    void everyExampleCompiles()
    {
        QList<CompileJob> jobs;
        QStringList faults;
        for (const HelpEntry &entry : m_index.entries()) {
            if (messageNumberOf(entry))
                continue;
            const QStringList examples = entry.codeBlocks(QStringLiteral("Przykład"));
            if (examples.isEmpty()) {
                faults << whereOf(entry, QStringLiteral("Przykład")) + QStringLiteral(": no example");
                continue;
            }
            jobs << CompileJob{whereOf(entry, QStringLiteral("Przykład")), examples.first(), {}, {}, false};
            // A runtime error's example has to compile too, since its fault shows only when it
            // runs; the corrected programs are compiled beside it.
            if (isRuntimeError(entry))
                for (const QString &corrected : entry.codeBlocks(QStringLiteral("Jak poprawić")))
                    jobs << CompileJob{whereOf(entry, QStringLiteral("Jak poprawić")), corrected, {}, {}, false};
            // A built-in routine, a reserved word or a directive: the example shows it in use.
            if (entry.builtIn || entry.hasSection(QStringLiteral("Składnia"))) {
                // One key of the entry found in the example is enough.
                const bool shown = std::any_of(entry.keys.cbegin(), entry.keys.cend(),
                                               [&](const QString &key) { return mentions(examples.first(), key); });
                if (!shown)
                    faults << whereOf(entry, QStringLiteral("Przykład")) + QStringLiteral(": the example does not use ") + entry.name;
            }
        }
        runAll(jobs, m_work);
        for (const CompileJob &job : jobs)
            if (!job.compiled)
                faults << failureText(job, QStringLiteral("does not compile"));
        reportEach(faults);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, each shown above").arg(faults.size())));
    }

    // Works in two rounds. First all declarations of a group go into one program, compiled with
    // short and with long strings; then each one suspected in both modes is compiled alone. It is
    // a fault only if it fails alone in both modes too.
    void everyDeclarationIsTheCompilers()
    {
        // Grouped by the units they need, all of a group in one program.
        QMap<QString, QList<Declaration>> groups;
        QStringList faults;
        for (const HelpEntry &entry : m_index.entries()) {
            if (entry.builtIn || !entry.hasSection(QStringLiteral("Deklaracja")))
                continue;
            const QStringList blocks = entry.codeBlocks(QStringLiteral("Deklaracja"));
            const QStringList examples = entry.codeBlocks(QStringLiteral("Przykład"));
            // An entry without an example is checked with no uses clause; the missing example
            // itself is reported by everyExampleCompiles.
            const QString uses = examples.isEmpty() ? QString() : usesClause(examples.first());
            if (blocks.isEmpty())
                faults << whereOf(entry, QStringLiteral("Deklaracja")) + QStringLiteral(": no declaration block");
            for (const QString &block : blocks)
                for (const QString &line : block.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                    std::optional<Declaration> declaration = declarationOf(line);
                    if (!declaration) {
                        faults << whereOf(entry, QStringLiteral("Deklaracja")) + QStringLiteral(": cannot be checked: ") + line
                                      + QStringLiteral(" (a built-in or overloaded routine is marked <!-- wbudowana -->)");
                        continue;
                    }
                    // The line is added because one entry can declare several routines.
                    declaration->where = whereOf(entry, QStringLiteral("Deklaracja")) + QStringLiteral(": ") + line.trimmed();
                    declaration->uses = uses;
                    groups[uses] << *declaration;
                }
        }
        // Each group in both string modes: a unit of long strings declares string as AnsiString.
        QList<CompileJob> jobs;
        // Runs beside jobs, one number for each, as the first line depends on the uses clause.
        QList<int> firstLines;
        const QList<QString> keys = groups.keys();
        // For group g the short string program is job 2 * g and the long string one 2 * g + 1; the
        // reading below relies on this order.
        for (const QString &uses : keys)
            for (const bool longStrings : {false, true}) {
                int firstLine = 0;
                const QString program = checkProgram(groups[uses], longStrings, firstLine);
                // -Cn leaves out linking, as only the compiler's messages matter here.
                jobs << CompileJob{QStringLiteral("uses %1").arg(uses), program, {QStringLiteral("-vq"), QStringLiteral("-Cn")}, {}, false};
                firstLines << firstLine;
            }
        runAll(jobs, m_work);
        // What both modes found at fault is checked alone, to tell a fault from a stop.
        QList<CompileJob> alone;
        QList<Declaration> aloneChecks;
        for (qsizetype g = 0; g < keys.size(); ++g) {
            const QList<Declaration> &checks = groups[keys[g]];
            const QSet<qsizetype> shortFaults = faultyChecks(jobs[2 * g], checks.size(), firstLines[2 * g]);
            const QSet<qsizetype> longFaults = faultyChecks(jobs[2 * g + 1], checks.size(), firstLines[2 * g + 1]);
            // Being accepted in one mode is enough, so only checks suspected in both go on.
            for (const qsizetype i : shortFaults & longFaults)
                for (const bool longStrings : {false, true}) {
                    int firstLine = 0;
                    alone << CompileJob{checks[i].where, checkProgram({checks[i]}, longStrings, firstLine),
                                        {QStringLiteral("-vq"), QStringLiteral("-Cn")}, {}, false};
                    aloneChecks << checks[i];
                }
        }
        runAll(alone, m_work);
        // Each pair is one declaration, short strings first. The report shows the output of the
        // long string run.
        for (qsizetype i = 0; i + 1 < alone.size(); i += 2)
            if (!alone[i].compiled && !alone[i + 1].compiled)
                faults << failureText(alone[i + 1], QStringLiteral("the compiler's declaration differs"));
        reportEach(faults);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, each shown above").arg(faults.size())));
    }

    // Each message entry gives three jobs: the wrong program with the default messages, the same
    // with the Polish ones, and the right program. Both wrong runs must give the entry's number
    // and a line that leads back to the entry.
    void compilerMessagesAreExplained()
    {
        QList<CompileJob> jobs;
        // Pointers to the index's own entries, so that the lookup below can be compared by
        // identity. Entry i belongs to jobs 3 * i to 3 * i + 2.
        QList<const HelpEntry *> entries;
        QStringList faults;
        const QStringList polish{QStringLiteral("-vq"), QStringLiteral("-Fr") + polishMessageFilePath(m_program.path())};
        for (const HelpEntry &entry : m_index.entries()) {
            if (!messageNumberOf(entry))
                continue;
            const QStringList wrong = entry.codeBlocks(QStringLiteral("Źle"));
            const QStringList right = entry.codeBlocks(QStringLiteral("Dobrze"));
            // Left out of both lists together, or every later entry would be matched with
            // another's jobs.
            if (wrong.size() != 1 || right.size() != 1) {
                faults << whereOf(entry, QStringLiteral("Źle")) + QStringLiteral(": needs one Źle and one Dobrze program");
                continue;
            }
            jobs << CompileJob{whereOf(entry, QStringLiteral("Źle")), wrong.first(), {QStringLiteral("-vq")}, {}, false}
                 << CompileJob{whereOf(entry, QStringLiteral("Źle, po polsku")), wrong.first(), polish, {}, false}
                 << CompileJob{whereOf(entry, QStringLiteral("Dobrze")), right.first(), {}, {}, false};
            entries << &entry;
        }
        runAll(jobs, m_work);
        // "source.pas(3,3) Error: (123) Text" splits into "source.pas(3,3) Error: ", "123" and
        // "Text". The column may be missing.
        static const QRegularExpression numbered(QStringLiteral("^(\\S+\\(\\d+(?:,\\d+)?\\) [^(]*)\\((\\d+)\\) (.*)$"));
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const int number = *messageNumberOf(*entries[i]);
            for (const CompileJob &wrong : {jobs[3 * i], jobs[3 * i + 1]}) {
                if (wrong.compiled) {
                    faults << failureText(wrong, QStringLiteral("compiles"));
                    continue;
                }
                QString shown;
                // Other messages may come first; the first line with the entry's number is taken.
                for (const QByteArray &line : wrong.output.split('\n')) {
                    const QRegularExpressionMatch match = numbered.match(QString::fromUtf8(line));
                    if (match.hasMatch() && match.captured(2).toInt() == number) {
                        // The pane shows the line without the number.
                        shown = match.captured(1) + match.captured(3);
                        break;
                    }
                }
                if (shown.isEmpty()) {
                    faults << failureText(wrong, QStringLiteral("does not give message %1").arg(number));
                    continue;
                }
                // It must be this very entry, not just some entry that fits the line.
                if (m_index.entryForCompilerMessage(shown) != entries[i])
                    faults << wrong.where + QStringLiteral(": the line \"") + shown + QStringLiteral("\" does not lead to the entry");
            }
            if (!jobs[3 * i + 2].compiled)
                faults << failureText(jobs[3 * i + 2], QStringLiteral("does not compile"));
        }
        reportEach(faults);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, each shown above").arg(faults.size())));
    }

private:
    TempProgramFolder m_program;
    WorkDirectory m_work;
    // Filled in initTestCase and not loaded again, so pointers to its entries hold through a test.
    HelpIndex m_index;
};

// No display is needed, but an application object is, for the event loop that the processes report
// through.
QTEST_GUILESS_MAIN(TestHelpExamples)
#include "tst_helpexamples.moc"
