// SPDX-License-Identifier: GPL-3.0-or-later
// F1 in the real main window to the help window's entry painted: the first F1 of a run (the index
// read from lib/help/, the window made and placed) and a later one, beside a bare QTextBrowser
// rendering the same entry's Markdown and painting it.
#include "bench/BenchRow.h"
#include "tests/support/PaintCounter.h"
#include "editor/Editor.h"
#include "help/HelpDesk.h"
#include "help/HelpWindow.h"
#include "tests/support/MainWindowFixture.h"

#include <QApplication>
#include <QTest>
#include <QTextBrowser>
#include <Qsci/qsciscintilla.h>

namespace {

const int rounds = qEnvironmentVariableIntValue("BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("BENCH_ROUNDS") : 21;

// F1 at the word, and the event loop run until the help's text has been painted.
double f1ToPainted(MainWindow &w, const QByteArray &line, const QString &title)
{
    w.editor()->setEditorText(line);
    w.editor()->setCaretColumn(2);
    // Back in the main window, as a click there puts the user.
    w.activateWindow();
    if (!QTest::qWaitFor([&] { return w.isActiveWindow(); }))
        qFatal("the main window was not activated");
    QCoreApplication::processEvents();
    HelpWindow *help = w.findChild<HelpWindow *>(QStringLiteral("helpWindow"));
    PaintCounter *counter = help ? new PaintCounter(help->browser()->viewport()) : nullptr;
    const double seconds = Bench::timed([&] {
        QTest::keyClick(w.editor()->widget(), Qt::Key_F1);
        if (!help) {
            help = w.findChild<HelpWindow *>(QStringLiteral("helpWindow"));
            if (!help)
                qFatal("F1 opened no help window");
            counter = new PaintCounter(help->browser()->viewport());
        }
        const auto start = Bench::Clock::now();
        while (counter->paints == 0 && Bench::secondsSince(start) < 10)
            QCoreApplication::processEvents();
    });
    if (counter->paints == 0 || help->windowTitle() != title)
        qFatal("the help was not painted at %s", qPrintable(title));
    delete counter;
    return seconds;
}

double bareBrowserPaints(const QString &markdown)
{
    static QTextBrowser *browser = [] {
        auto *made = new QTextBrowser;
        made->resize(400, 600);
        made->show();
        if (!QTest::qWaitForWindowExposed(made))
            qFatal("the bare browser was not exposed");
        return made;
    }();
    return Bench::timed([&] {
        browser->setMarkdown(markdown);
        browser->viewport()->repaint();
    });
}

} // namespace

int main(int argc, char *argv[])
{
    // On the display given: scripts/bench.sh runs it under a window manager, as a student sees it.
    QApplication app(argc, argv);
    std::vector<double> first, later, floor;
    for (int round = 0; round < 7; ++round) {
        MainWindowFixture fixture;
        MainWindow &w = fixture.start();
        if (!QTest::qWaitForWindowExposed(&w))
            qFatal("the main window was not exposed");
        first.push_back(f1ToPainted(w, "writeln", QStringLiteral("Pomoc – WriteLn")));
        for (int step = 0; step < rounds / 7 + 1; ++step) {
            const bool copy = step % 2 == 0;
            later.push_back(f1ToPainted(w, copy ? "Copy" : "writeln", copy ? QStringLiteral("Pomoc – Copy") : QStringLiteral("Pomoc – WriteLn")));
            const HelpEntry *entry = w.help()->index().entryForWord(copy ? QStringLiteral("copy") : QStringLiteral("writeln"));
            floor.push_back(bareBrowserPaints(entry->markdown));
        }
    }
    const double cold = Bench::median(first), warm = Bench::median(later), bare = Bench::median(floor);
    Bench::printTimeRow("F1 at a word to its help entry painted, the first of a run: the index read, the window made "
                        "(vs a bare QTextBrowser rendering that entry)",
                        cold, bare, {Bench::Goal::Absolute, 0, "<= 100 ms", cold <= 0.1},
                        "a student must not wait for help");
    Bench::printTimeRow("F1 at another word to its entry painted, the window up (vs a bare QTextBrowser rendering that entry)",
                        warm, bare, {Bench::Goal::Absolute, 0, "<= 100 ms", warm <= 0.1});
    return 0;
}
