// SPDX-License-Identifier: GPL-3.0-or-later
// kill -9 of the real program at random moments while three tabs are typed into: one in code page
// 852 with a frame of box drawing, one in UTF-8 and a new one. Every next start gives each tab back by its name, in its
// format, with everything typed more than about 2 seconds before the kill. It runs under a window
// manager on a display of its own, where a window of the test's own shows where the program's
// first tab and editor lie. Rounds of their own kill it while a dialog waits for its answer and
// while the compiler waits on a FIFO planted as an include file.
#include "documents/DocumentTexts.h"
#include "documents/ParkTimer.h"
#include "documents/SessionRecovery.h"
#include "editor/Editor.h"
#include "editor/TabStrip.h"
#include "tests/support/DocumentsFolder.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/RealProgram.h"
#include "tests/support/TabSetDriver.h"
#include "text/CodePage.h"
#include "workdir/OrphanWorkDirectories.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

using Answer = Prompts::Answer;

namespace {

// About 2 seconds, and the moment that the park and the typed keys' way to the program take.
constexpr qint64 keptBeforeKillMs = ParkTimer::afterChangeMs + 600;
// The kill comes at a random moment up to this long after the program started.
constexpr int longestRunMs = 7000;

// "╔══╗ zażółć 852 ╚══╝", whose frame code page 1250 lacks.
const QByteArray textOfA = "program a;\r\n{ \xC9\xCD\xCD\xBB za\xBE\xA2\x88\x86 852 \xC8\xCD\xCD\xBC }\r\nbegin\r\nend.";
const QByteArray textOfB = "program b;\r\n{ \xE2\x80\x9Eza\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\xE2\x80\x9D }\r\nbegin\r\nend.";

enum TypedTab { TabA, TabB, TabNew };

struct Typed {
    QByteArray all;       // every key sent to the tab, in order
    qsizetype kept = 0;   // how much of it was sent long enough before the kill to be kept
};

// Whether `recovered` is `original` with a prefix of `typed` put in at one place, at least `kept`
// characters of it.
bool holdsTyped(const QByteArray &recovered, const QByteArray &original, const Typed &typed)
{
    const qsizetype inserted = recovered.size() - original.size();
    if (inserted < typed.kept || inserted > typed.all.size())
        return false;
    for (qsizetype at = 0; at <= original.size(); ++at)
        if (recovered == original.left(at) + typed.all.left(inserted) + original.mid(at))
            return true;
    return false;
}

// Kills a process with SIGKILL after a delay, whatever the test is doing then.
class DelayedKill {
public:
    DelayedKill(qint64 pid, int delayMs)
        : m_thread([pid, delayMs] {
              std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
              ::kill(pid_t(pid), SIGKILL);
          })
    {
    }
    ~DelayedKill() { m_thread.join(); }

private:
    std::thread m_thread;
};

} // namespace

class TestKillRecovery : public QObject {
    Q_OBJECT
private slots:
    void killedAtAnyMoment()
    {
        const int rounds = qEnvironmentVariableIsSet("VORNIK_KILL_ROUNDS") ? qEnvironmentVariableIntValue("VORNIK_KILL_ROUNDS") : 20;
        const quint32 seed = qEnvironmentVariableIsSet("VORNIK_KILL_SEED") ? qgetenv("VORNIK_KILL_SEED").toUInt()
                                                                          : QRandomGenerator::global()->generate();
        qInfo("seed %u (VORNIK_KILL_SEED repeats it), %d rounds (VORNIK_KILL_ROUNDS)", seed, rounds);
        QRandomGenerator random(seed);
        const DocumentsFolder docs;
        // What a killed program leaves goes with the test's folder.
        QVERIFY(QDir().mkpath(docs.path("tmp")));
        const EnvironmentOverride tmpdir("TMPDIR", QFile::encodeName(docs.path("tmp")));
        const QString a = docs.write("a.pas", textOfA), b = docs.write("b.pas", textOfB);
        MainWindowFixture app;
        const QByteArray display = qgetenv("DISPLAY");

        // Where the program shows its first tab and its editor: the same window of the test's own.
        QPoint firstTab, inEditor;
        {
            MainWindow &w = app.start({a, b});
            firstTab = w.tabs()->mapTo(&w, w.tabs()->tabRect(0).center());
            inEditor = w.editor()->widget()->mapTo(&w, QPoint(w.editor()->widget()->width() / 2, 8));
            app.destroy();
        }

        for (int round = 0; round < rounds; ++round) {
            const int killAfterMs = int(random.bounded(longestRunMs));
            std::array<Typed, 3> typed;
            QElapsedTimer clock;
            {
                RealProgram program(app.folder, display, {a, b}, {}, RealProgram::Wait::No);
                clock.start();
                const DelayedKill kill(program.processId(), killAfterMs);
                if (program.waitUntilShown()) {
                    const auto type = [&](TypedTab tab, const QByteArray &text) {
                        if (!program.running())
                            return;
                        typed[tab].all += text;
                        program.type(QString::fromLatin1(text));
                        // Sent whole this long before the kill: it must come back.
                        if (clock.elapsed() < killAfterMs - keptBeforeKillMs)
                            typed[tab].kept = typed[tab].all.size();
                    };
                    type(TabB, "b1 b2 b3 ");
                    if (program.running()) {
                        program.click(firstTab);
                        // The keys to the editor, the caret where no virtual space is padded.
                        program.click(inEditor);
                        program.key("ctrl+Home");
                    }
                    type(TabA, "a1 a2 a3 ");
                    if (program.running())
                        program.key("ctrl+n");
                    for (int chunk = 0; program.running() && clock.elapsed() < longestRunMs + 1000; ++chunk)
                        type(TabNew, "n" + QByteArray::number(chunk) + ' ');
                }
                QVERIFY(program.waitForEnd());
            }
            const QString context = QStringLiteral("round %1, killed after %2 ms").arg(round).arg(killAfterMs);

            // Asked exactly when unsaved text was left; checked by what comes back.
            const bool unsaved = [&] {
                const std::vector<OrphanWorkDirectory> orphans = findOrphanWorkDirectories(app.folder.path(), {});
                return std::any_of(orphans.begin(), orphans.end(), [](const auto &o) { return o.holdsUnsavedText(); });
            }();
            const bool mustAsk = std::any_of(typed.begin(), typed.end(), [](const Typed &t) { return t.kept > 0; });
            QVERIFY2(unsaved || !mustAsk, qPrintable(context));
            if (unsaved)
                app.prompts.answerQuestion(Answer::Yes);
            MainWindow &w = app.start();
            QCOMPARE(app.prompts.takeAsked(), unsaved ? QStringList{recoveryQuestion()} : QStringList());
            if (unsaved) {
                // Tab 0 is this start's own; the lost session follows in its order.
                const QStringList names = captions(w);
                QVERIFY2(names.size() >= 3 && names.mid(1, 2) == (QStringList{"a.pas", "b.pas"}),
                         qPrintable(context + ": " + names.join(", ")));
                QVERIFY2(!w.documents().tabs[1].format.isUtf8() && w.documents().tabs[2].format.isUtf8(), qPrintable(context));
                QCOMPARE(w.documents().tabFileNames(1), a);
                QCOMPARE(w.documents().tabFileNames(2), b);
                // Each compared in its own encoding, as its file would be written: every character kept.
                const QList<QByteArray> originals = {textOfA, textOfB, QByteArray()};
                const TextEncoding encodings[] = {TextEncoding::Dos852, TextEncoding::Utf8, TextEncoding::Dos852};
                for (int tab = TabA; tab <= TabNew; ++tab) {
                    if (tab == TabNew && names.size() < 4) {
                        QVERIFY2(typed[TabNew].kept == 0, qPrintable(context + ": the new tab is lost"));
                        continue;
                    }
                    QVERIFY2(tab != TabNew || names.at(3) == untitledCaption(), qPrintable(context));
                    switchTab(w, tab + 1, TabSwitch::Key);
                    const QByteArray recovered = w.editor()->textIn(encodings[tab], "\r\n");
                    QVERIFY2(holdsTyped(recovered, originals[tab], typed[tab]),
                             qPrintable(QStringLiteral("%1, tab %2: \"%3\" lacks what was typed before the last 2 s: "
                                                       "\"%4\"")
                                            .arg(context)
                                            .arg(tab + 1)
                                            .arg(QString::fromLatin1(recovered), QString::fromLatin1(typed[tab].all.left(typed[tab].kept)))));
                    // A tab typed into within its last 2 s comes back from its older buffer, still
                    // marked changed, as the user left it; a changed text is never marked unchanged.
                    if (recovered != originals[tab])
                        QVERIFY2(w.documents().isTabModified(tab + 1), qPrintable(context));
                }
            }
            app.destroy();
            QVERIFY2(QDir(docs.path("tmp")).entryList({"vornik-*"}, QDir::Dirs).isEmpty(), qPrintable(context));
        }
    }

    // Killed while a dialog waits for its answer, or while the compiler waits on an include file
    // that is a FIFO nobody writes: what was typed more than 2 seconds before, also while the
    // compiler ran, comes back.
    void killedWhileBlocked_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::newRow("the open dialog") << "ctrl+o";
        QTest::newRow("the line number question") << "ctrl+g";
        QTest::newRow("a compile running") << "F9";
    }
    void killedWhileBlocked()
    {
        QFETCH(QString, blocker);
        const DocumentsFolder docs;
        QVERIFY(QDir().mkpath(docs.path("tmp")));
        const EnvironmentOverride tmpdir("TMPDIR", QFile::encodeName(docs.path("tmp")));
        const QByteArray original = "program c;\r\n{$I stale.inc}\r\nbegin\r\nend.";
        const QString c = docs.write("c.pas", original);
        const QByteArray fifo = QFile::encodeName(docs.path("stale.inc"));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        MainWindowFixture app;
        {
            RealProgram program(app.folder, qgetenv("DISPLAY"), {c});
            QVERIFY(program.running());
            program.key("ctrl+Home");
            program.type(QStringLiteral("k1 "));
            program.key(blocker);
            QTest::qWait(500);
            // The keys go to the dialog now; to the editor while the compiler runs.
            if (blocker == "F9")
                program.type(QStringLiteral("k2 "));
            QTest::qWait(int(keptBeforeKillMs) + 500);
            QVERIFY(program.running());
            program.signal(SIGKILL);
            QVERIFY(program.waitForEnd());
        }
        // The compiler that the killed program left waiting reads the end of the FIFO and ends.
        if (const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK); writer >= 0) {
            ::close(writer);
            QTest::qWait(500);
        }
        app.prompts.answerQuestion(Answer::Yes);
        MainWindow &w = app.start();
        QCOMPARE(app.prompts.takeAsked(), QStringList{recoveryQuestion()});
        QCOMPARE(captions(w).value(1), QStringLiteral("c.pas"));
        switchTab(w, 1, TabSwitch::Key);
        QCOMPARE(w.editor()->editorText(), (blocker == "F9" ? "k1 k2 " : "k1 ") + original);
        QVERIFY(w.documents().isTabModified(1));
        app.destroy();
    }
};

QTEST_MAIN(TestKillRecovery)
#include "tst_killrecovery.moc"
