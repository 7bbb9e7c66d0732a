// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window's operations timed beside their floors: a tab switch with 1 MiB and 5 MiB
// documents, opening a 300,000-line file, typing at the top and at the end of it (and of a 20 MiB
// one), and the memory that 50 tabs take.
#include "app/MainWindow.h"
#include "base/Prompts.h"
#include "bench/BenchRow.h"
#include "bench/PaintCounter.h"
#include "bench/PolishSource.h"
#include "editor/Editor.h"
#include "editor/TabStrip.h"
#include "tests/support/TempProgramFolder.h"
#include "text/CodePage.h"

#include <QApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

// No operation here asks anything; an error box means the measurement is wrong.
class FailingPrompts : public Prompts {
public:
    void showError(const QString &text) override { qFatal("error box: %s", qPrintable(text)); }
    QStringList openFiles() override { qFatal("unexpected open dialog"); }
    QString saveFile() override { qFatal("unexpected save dialog"); }
    Answer askYesNoCancel(const QString &text) override { qFatal("unexpected question: %s", qPrintable(text)); }
    Answer askYesNoForAllCancel(const QString &text) override { qFatal("unexpected question: %s", qPrintable(text)); }
    bool chooseFont(QFont &, TColor &) override { qFatal("unexpected font dialog"); }
    bool askYesNo(const QString &text) override { qFatal("unexpected question: %s", qPrintable(text)); }
    std::optional<int> askLineNumber(int, int) override { qFatal("unexpected line number question"); }
};

// The arguments as the program's entry receives them.
QList<QByteArray> argumentBytes(const QStringList &arguments)
{
    QList<QByteArray> bytes;
    for (const QString &argument : arguments)
        bytes << QFile::encodeName(argument);
    return bytes;
}

// A real main window on a private program folder, shown, with files of its own.
class Window {
public:
    explicit Window(const QStringList &arguments = {})
        : m_form(std::make_unique<MainWindow>(m_folder.path(), argumentBytes(arguments), m_prompts))
    {
        m_form->show();
        if (!QTest::qWaitForWindowExposed(m_form.get()))
            qFatal("the main window was not exposed");
        settle();
    }
    MainWindow &form() { return *m_form; }
    QWidget *editor() { return m_form->editor()->widget(); }

    // Everything pending handled and the editor painted, as the user would see it.
    void settle()
    {
        QCoreApplication::processEvents();
        showEditor();
    }
    void showEditor() { static_cast<QsciScintilla *>(editor())->viewport()->repaint(); }

    // A click on the tab, as the user switches.
    void clickTab(int index)
    {
        QTest::mouseClick(m_form->tabs(), Qt::LeftButton, {}, m_form->tabs()->tabRect(index).center());
    }

private:
    TempProgramFolder m_folder;
    FailingPrompts m_prompts;
    std::unique_ptr<MainWindow> m_form;
};

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The floors: plain system calls on the same bytes, nothing else.
void writeRaw(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        qFatal("cannot write %s", path.constData());
    ::close(fd);
}

QByteArray readRaw(const QByteArray &path, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::read(fd, bytes.data(), size_t(size)) != size)
        qFatal("cannot read %s", path.constData());
    ::close(fd);
    return bytes;
}

// A bare QsciScintilla (no lexer, no conversion) of the editor's size, in UTF-8, shown.
void showBare(QsciScintilla &sci)
{
    sci.setUtf8(true);
    sci.resize(800, 500);
    sci.show();
    if (!QTest::qWaitForWindowExposed(&sci))
        qFatal("the bare editor was not exposed");
}

// A bare QsciScintilla taking the text and painting it: what the editor widget alone costs, below
// which no open or activation on this design can go.
double bareWidgetTakes(const QByteArray &utf8)
{
    QsciScintilla sci;
    showBare(sci);
    std::vector<double> times;
    for (int round = 0; round < 7; ++round) {
        times.push_back(Bench::timed([&] {
            sci.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
            sci.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, (unsigned long)utf8.size(), utf8.constData());
            // The caret to the start, as the program puts it: painting with the caret at the end
            // of a long text costs a pass over the whole text.
            sci.SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, 0UL);
            sci.viewport()->repaint();
        }));
    }
    return Bench::median(times);
}

QByteArray widgetUtf8Of(const QByteArray &dos852)
{
    QString text;
    for (char byte : dos852)
        text += QChar(dos852ToUnicode(uchar(byte)));
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8();
}

// How many times each operation is timed; BENCH_ROUNDS changes it (for a profiler).
const int rounds = qEnvironmentVariableIntValue("BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("BENCH_ROUNDS") : 21;

// A bare QsciScintilla swapping two documents of the text in and out and painting: what the widget
// alone takes for a tab switch that keeps every document, below which no switch on this design
// can go.
double bareWidgetSwaps(const QByteArray &utf8)
{
    QsciScintilla sci;
    showBare(sci);
    std::vector<void *> documents;
    for (int i = 0; i < 2; ++i) {
        // A new document of the widget's own takes the code page again.
        if (i > 0) {
            sci.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, static_cast<void *>(nullptr));
            sci.setUtf8(true);
        }
        sci.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, (unsigned long)utf8.size(), utf8.constData());
        sci.SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, 0UL);
        documents.push_back(reinterpret_cast<void *>(sci.SendScintilla(QsciScintillaBase::SCI_GETDOCPOINTER)));
        sci.SendScintilla(QsciScintillaBase::SCI_ADDREFDOCUMENT, 0UL, documents.back());
    }
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        times.push_back(Bench::timed([&] {
            sci.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, documents[std::size_t(round % 2)]);
            sci.viewport()->repaint();
        }));
    }
    for (void *document : documents)
        sci.SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0UL, document);
    return Bench::median(times);
}

// Two tabs of `size` bytes, switched between by clicks: each switch parks one document in memory
// and shows the other one kept there, neither changed, so that no buffer is written.
void tabSwitch(const QTemporaryDir &dir, qsizetype size, const std::string &name, bool withBound)
{
    const QByteArray document = Bench::procedures(size);
    Window window({writeFile(dir, QStringLiteral("a.pas"), document), writeFile(dir, QStringLiteral("b.pas"), document)});
    const QByteArray raw = QFile::encodeName(dir.filePath(QStringLiteral("raw.pas")));
    writeRaw(raw, document);
    std::vector<double> vornik, floor;
    for (int round = 0; round < rounds; ++round) {
        vornik.push_back(Bench::timed([&] {
            window.clickTab(round % 2);
            window.showEditor();
        }));
        floor.push_back(Bench::timed([&] { readRaw(raw, document.size()); }));
    }
    if (window.form().tabs()->tabIndex() != (rounds - 1) % 2)
        qFatal("the tab switch did not happen");
    const double seconds = Bench::median(vornik), swaps = bareWidgetSwaps(widgetUtf8Of(document));
    Bench::printTimeRow("tab switch between two " + name + " documents, to the editor painted (vs read raw)", seconds,
                        Bench::median(floor), {Bench::Goal::AtMost, 1},
                        "the document comes from memory, no load, no conversion, no buffer written for a tab unchanged "
                        "since its park; the bare widget's own swap and paint alone take " + Bench::duration(swaps));
    Bench::printRatioRow("  the same vs a bare QsciScintilla swapping such documents in and painting", seconds, swaps);
    Bench::printBoundRow("  bound: a bare QsciScintilla swapping such documents in and painting (vs read raw)", swaps,
                         Bench::median(floor));
    if (!withBound)
        return;
    const double bound = bareWidgetTakes(widgetUtf8Of(document));
    Bench::printRatioRow("  the same vs a bare QsciScintilla taking one such document", seconds, bound);
    Bench::printBoundRow("  bound: a bare QsciScintilla taking one such document (vs read raw)", bound,
                         Bench::median(floor));
}

QByteArray longFile()
{
    static const QByteArray bytes = Bench::shortLines(300000);
    return bytes;
}

void opening(const QTemporaryDir &dir)
{
    const QString path = writeFile(dir, QStringLiteral("long.pas"), longFile());
    const QByteArray native = QFile::encodeName(path);
    Window window;
    std::vector<double> vornik, floor;
    for (int round = 0; round < 7; ++round) {
        // Opened in the only tab again and again: each open adds a tab, each close removes it.
        vornik.push_back(Bench::timed([&] {
            window.form().openFileInNewTab(path);
            window.showEditor();
        }));
        window.form().closeTab();
        window.settle();
        floor.push_back(Bench::timed([&] { readRaw(native, longFile().size()); }));
    }
    const double seconds = Bench::median(vornik), bound = bareWidgetTakes(widgetUtf8Of(longFile()));
    const std::string size = Bench::format("%.1f", double(longFile().size()) / (1024 * 1024));
    Bench::printTimeRow("opening a " + size + " MiB, 300,000-line file to the window showing it (vs a bare QsciScintilla taking its text)",
                        seconds, bound, {Bench::Goal::AtMost, 1.1, "and < 0.5 s", seconds < 0.5});
    Bench::printRatioRow("  the same vs read raw", seconds, Bench::median(floor));
    Bench::printBoundRow("  bound: a bare QsciScintilla taking that file's text (vs read raw)", bound, Bench::median(floor));
}

// The times from each of 101 typed characters to the editor repainted, where the caret stands.
std::vector<double> typing(Window &window)
{
    auto *counter = new PaintCounter(static_cast<QsciScintilla *>(window.editor())->viewport());
    const auto checkPainted = qScopeGuard([counter] {
        if (counter->paints < 101)
            qFatal("only %d of 101 typed characters were painted", counter->paints);
        delete counter;
    });
    std::vector<double> times;
    for (int round = 0; round < 101; ++round) {
        times.push_back(Bench::timed([&] {
            QTest::sendKeyEvent(QTest::Click, window.editor(), Qt::Key_unknown, QStringLiteral("x"), Qt::NoModifier);
            // The repaint the key asked for, of what it made dirty, as the event loop would run it.
            QCoreApplication::processEvents();
        }));
    }
    return times;
}

struct TypingTimes {
    double median;
    double slowest;
};

TypingTimes typingTimes(const std::vector<double> &times)
{
    return {Bench::median(times), *std::max_element(times.begin(), times.end())};
}

// Typing into the document and into an empty one in turns, so that a busy machine slows both alike.
std::pair<TypingTimes, TypingTimes> typingBesideEmpty(Window &full)
{
    Window empty;
    std::vector<double> vornik, floor;
    for (int round = 0; round < 5; ++round) {
        const std::vector<double> e = typing(empty), f = typing(full);
        floor.insert(floor.end(), e.begin(), e.end());
        vornik.insert(vornik.end(), f.begin(), f.end());
    }
    return {typingTimes(vornik), typingTimes(floor)};
}

void typingAtTop(const QTemporaryDir &dir)
{
    Window full({writeFile(dir, QStringLiteral("long.pas"), longFile())});
    if (full.form().editor()->caretLine() != 1)
        qFatal("the caret is not at the top");
    const auto [vornik, floor] = typingBesideEmpty(full);
    Bench::printTimeRow("typing a character at the top of a 300,000-line file to the repaint (vs empty file)",
                        vornik.median, floor.median, {Bench::Goal::AtMost, 2});
}

// The park of the active tab that a change starts, 2 s after it, on the thread that takes the keys:
// a key pressed meanwhile waits for it. Timed by running its timer at once after a key.
double parkAfterChange(Window &window)
{
    auto *timer = window.form().findChild<QTimer *>(QStringLiteral("parkAfterChangeTimer"));
    if (!timer)
        qFatal("no park timer");
    const int interval = timer->interval();
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) {
        QTest::sendKeyEvent(QTest::Click, window.editor(), Qt::Key_unknown, QStringLiteral("x"), Qt::NoModifier);
        QCoreApplication::processEvents();
        timer->start(0);
        times.push_back(Bench::timed([&] {
            while (timer->isActive())
                QCoreApplication::processEvents();
        }));
        // start(0) keeps 0 as the interval: the next key would start the park at once, before
        // the timed one, which would then find the buffer holding the text already.
        timer->setInterval(interval);
    }
    return Bench::median(times);
}

// At the end of the text, where a count from the start of the text to the caret is dearest.
void typingAtEnd(const QTemporaryDir &dir, const QByteArray &text, const std::string &name, bool slowestMatters)
{
    Window full({writeFile(dir, QStringLiteral("end.pas"), text)});
    full.form().editor()->setCaretLine(full.form().editor()->lineCount());
    full.form().editor()->setCaretColumn(1);
    full.settle();
    const auto [vornik, floor] = typingBesideEmpty(full);
    Bench::Goal goal{Bench::Goal::AtMost, 1.5};
    if (slowestMatters) {
        goal.further = "and no key > 16 ms";
        goal.furtherMet = vornik.slowest <= 0.016;
    }
    Bench::printTimeRow("typing a character at the end of a " + name + " to the repaint (vs empty file)", vornik.median,
                        floor.median, goal,
                        "slowest key " + Bench::duration(vornik.slowest) + " (empty file: " + Bench::duration(floor.slowest)
                            + "); the park 2 s after a change takes " + Bench::duration(parkAfterChange(full)));
}

// The resident memory, in KiB, of this process.
long residentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/status");
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// In a process of its own: a window with `tabs` tabs of 100 KiB documents; prints its RSS.
int printResidentWithTabs(int tabs)
{
    QTemporaryDir dir;
    const QByteArray document = Bench::procedures(100 * 1024);
    QStringList paths;
    for (int i = 0; i < tabs; ++i)
        paths << writeFile(dir, QStringLiteral("t%1.pas").arg(i), document);
    // The command line opens at most 49 files; the last tab of 50 opens as a drop does.
    Window window(paths.mid(0, 49));
    if (tabs > 49)
        window.form().openDroppedFiles(paths.mid(49));
    window.settle();
    if (window.form().tabs()->count() != tabs)
        qFatal("%d tabs instead of %d", window.form().tabs()->count(), tabs);
    std::printf("%ld\n", residentKib());
    return 0;
}

long residentOfChild(const QString &self, int tabs)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, {QStringLiteral("--resident-with-tabs"), QString::number(tabs)});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        qFatal("the memory measurement with %d tabs failed", tabs);
    return child.readAllStandardOutput().trimmed().toLong();
}

void memory(const QString &self)
{
    std::vector<double> many, one;
    for (int round = 0; round < 5; ++round) {
        one.push_back(double(residentOfChild(self, 1)));
        many.push_back(double(residentOfChild(self, 50)));
    }
    const double m = Bench::median(many), o = Bench::median(one);
    Bench::printRow("memory (RSS) with 50 tabs of 100 KiB, each document kept in memory (vs one such tab)",
                    Bench::kibibytes(m), Bench::kibibytes(o), m / o, {Bench::Goal::AtMost, 1.5});
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--resident-with-tabs"))
        return printResidentWithTabs(arguments[2].toInt());
    // Names given run only those rows (handy under a profiler): tabs, open, typing, typing-end,
    // memory.
    const QStringList only = arguments.mid(1);
    const auto wanted = [&only](const char *name) { return only.isEmpty() || only.contains(QLatin1String(name)); };
    QTemporaryDir dir;
    if (wanted("tabs")) {
        tabSwitch(dir, 1024 * 1024, "1 MiB", false);
        tabSwitch(dir, 5 * 1024 * 1024, "5 MiB", true);
    }
    if (wanted("open"))
        opening(dir);
    if (wanted("typing"))
        typingAtTop(dir);
    if (wanted("typing-end")) {
        typingAtEnd(dir, longFile(), "300,000-line (5 MiB) file", true);
        typingAtEnd(dir, Bench::shortLines(1200000), "1,200,000-line (20 MiB) file", false);
    }
    if (wanted("memory"))
        memory(QCoreApplication::applicationFilePath());
    return 0;
}
