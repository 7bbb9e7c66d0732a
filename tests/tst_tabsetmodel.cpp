// SPDX-License-Identifier: GPL-3.0-or-later
// A long random sequence of what a user does with the tabs (new, open, type, undo and redo,
// select and scroll, switch by click, key and wheel, close with every answer and by every way,
// save, save as, a cancelled quit), checked at every step against a plain model of what every
// tab should hold and shows: its text, what undo and redo can do, and, when a tab comes back,
// its caret, selection and scroll. It runs with every tab kept in memory and with every tab not
// shown kept on disk only. VORNIK_MODEL_SEED and VORNIK_MODEL_STEPS
// choose the run; a failing run prints its seed.
#include "documents/DocumentTexts.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TabSetDriver.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QRandomGenerator>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

#include <algorithm>

using Answer = Prompts::Answer;

namespace {

// Texts are code page 1250 with CR LF breaks, as the editor gives them. Typing never ends a
// text with a line break, so that texts survive the write path whole.
// Where the view stood in a tab: 1-based caret, the characters selected, the first line shown.
struct ModelView {
    int line = 1, column = 1, selected = 0;
    long firstLine = 0;
    bool operator==(const ModelView &) const = default;
};

struct ModelTab {
    QString path;
    QByteArray opened;
    bool modified = false;
    // The texts the undo history goes through, from where it begins (opened, reloaded) to what
    // redo gives back last, and the one shown; only undo all and redo all move in it.
    QList<QByteArray> states = {opened};
    int at = 0;
    // Where the save point stands in it: the text opened or saved last; none when undo cannot
    // reach it (a changed text reloaded, a text saved under another tab's name).
    std::optional<int> savedAt = 0;
    ModelView view = {};
    // The file the tab read or saved last, and whether another tab's save wrote it since: the
    // tab's next save to it asks first.
    QString versionPath = path;
    bool diskChanged = false;

    const QByteArray &text() const { return states[at]; }
    bool canUndo() const { return at > 0; }
    bool canRedo() const { return at < states.size() - 1; }
};

// What a buffer gives back: characters that code page 852 lacks read "_".
QByteArray written(const QByteArray &text)
{
    return ConvertCodePage(ConvertCodePage(text, CodePage::Windows1250, CodePage::Dos852), CodePage::Dos852,
                           CodePage::Windows1250);
}

QByteArray asEditorBytes(const QString &typed)
{
    QByteArray bytes;
    for (QChar c : typed)
        bytes += c == QLatin1Char('\n') ? QByteArray("\r\n") : QByteArray(1, char(unicodeToWindows1250(c.unicode())));
    return bytes;
}

class ModelRun {
public:
    // keptInMemory: every tab not shown keeps its document in memory; else each is kept on disk
    // only and reloads from its buffer.
    ModelRun(quint64 seed, MainWindow &w, ScriptedPrompts &prompts, const QDir &folder, bool keptInMemory)
        : m_random(seed), m_w(w), m_prompts(prompts), m_folder(folder), m_keptInMemory(keptInMemory)
    {
        m_tabs = {ModelTab()};
        // Documents with each line-break style, Polish letters, box drawing, one empty.
        const QList<QByteArray> contents = {
            "program a;\r\nbegin\r\nend.", "za\xBE\xA2\x88\x86 g\xA9\x98l\xA5\nja\xBE\xE4\n", "cr\rline\r",
            "\xC9\xCD\xBB box\r\n", "", "one line"};
        for (int i = 0; i < contents.size(); ++i) {
            const QString path = m_folder.filePath(QStringLiteral("doc%1.pas").arg(i));
            writeFileBytes(path, contents[i]);
            QByteArray shown = shownText(contents[i]);
            if (shown.endsWith("\r\n"))
                shown.chop(2);
            m_disk[path] = shown;
            m_pool << path;
        }
        if (QFileInfo(writeOnlyFile).exists() && QFile::link(writeOnlyFile, m_folder.filePath("locked.pas")))
            m_unreadable << m_folder.filePath("locked.pas");
        QDir(m_folder).mkdir("folder.pas");
        m_unreadable << m_folder.filePath("folder.pas");
    }

    // Runs one random step; returns what went wrong, or nothing.
    QString step()
    {
        m_expectedErrors = 0;
        noteView();
        const int choice = m_random.bounded(100);
        if (choice < 26)
            type();
        else if (choice < 48)
            switchTo();
        else if (choice < 55)
            newTab();
        else if (choice < 66)
            open();
        else if (choice < 74)
            close();
        else if (choice < 80)
            save();
        else if (choice < 84)
            saveAs();
        else if (choice < 88)
            quitAndCancel();
        else if (choice < 93)
            undoAll();
        else if (choice < 96)
            redoAll();
        else
            selectAndScroll();
        return mismatch();
    }

    const QStringList &log() const { return m_log; }

private:
    ModelTab &active() { return m_tabs[m_active]; }
    int pick(int bound) { return int(m_random.bounded(bound)); }
    void note(const QString &what)
    {
        m_log << what;
        if (m_log.size() > 12)
            m_log.removeFirst();
    }

    // ---- The model's own steps ----
    // The view of the tab shown, as it stands before the next step.
    void noteView()
    {
        QsciScintilla *sci = m_w.editor()->widget();
        active().view = {m_w.editor()->caretLine(), m_w.editor()->caretColumn(), m_w.editor()->selectionLength(),
                         sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE)};
    }
    // The tab at the position is shown: a new or opened one fresh; one parked as memory kept it,
    // or reloaded from its buffer, which holds its text in code page 852, with nothing to undo.
    void activate(int position, bool fresh = false)
    {
        m_active = position;
        m_current = active().path;
        ModelTab &tab = active();
        if (m_keptInMemory && !fresh) {
            m_expectedView = tab.view;
            return;
        }
        tab.states = {fresh ? tab.text() : written(tab.text())};
        tab.at = 0;
        tab.savedAt = fresh || !tab.modified ? std::optional<int>(0) : std::nullopt;
        m_expectedView = ModelView();
    }
    // A save leaves the editor as it was, its text the saved one when the tab is the file's.
    void writeActive(const QString &path)
    {
        active().savedAt = active().path == path ? std::optional<int>(active().at) : std::nullopt;
        m_disk[path] = written(active().text());
        m_savedPaths << path;
        for (int i = 0; i < m_tabs.size(); ++i)
            if (i != m_active && m_tabs[i].versionPath == path)
                m_tabs[i].diskChanged = true;
        active().versionPath = path;
        active().diskChanged = false;
    }
    // A save of the tab to path finds the file written by another tab's save: asked, and saved over.
    void expectOutsideChange(int position, const QString &path)
    {
        if (m_tabs[position].diskChanged && m_tabs[position].versionPath == path) {
            m_prompts.answerQuestion(Answer::Yes);
            expectAsked(outsideChangeOnSaveQuestion(path));
        }
    }
    void saveUnder(const QString &path)
    {
        m_current = path;
        active().path = path;
        writeActive(path);
        active().modified = false;
    }
    void removeActive()
    {
        const bool only = m_tabs.size() == 1;
        if (only)
            m_tabs[0] = ModelTab();
        else
            m_tabs.removeAt(m_active);
        activate(0, only);
    }
    // A new path for a save, or now and then one of the documents already on disk.
    QString pathToSave()
    {
        if (pick(4) == 0)
            return m_pool[pick(int(m_pool.size()))];
        const QString path = m_folder.filePath(QStringLiteral("saved%1.pas").arg(m_saves++));
        m_pool << path;
        return path;
    }
    void expectAsked(const QString &what) { m_expectedAsked << what; }

    // ---- Steps of the user ----
    void type()
    {
        static const QString letters = QStringLiteral("abxyz019;:=.'()ąęłżŹ€→ \n");
        QString typed;
        const int length = 1 + pick(8);
        QByteArray text = active().text();
        for (int i = 0; i < length; ++i) {
            QChar c = letters[pick(int(letters.size()))];
            const bool lineIsEmpty = text.isEmpty() || text.endsWith("\r\n");
            // No space at a line's start (Enter would indent the next line), no break at the end.
            if ((c == QLatin1Char(' ') && lineIsEmpty) || (c == QLatin1Char('\n') && i == length - 1))
                c = QLatin1Char('q');
            typed += c;
            text += asEditorBytes(QString(c));
        }
        note(QStringLiteral("type \"%1\"").arg(QString(typed).replace('\n', "\\n")));
        typeAtEnd(m_w, typed);
        ModelTab &tab = active();
        tab.states.resize(tab.at + 1);
        if (tab.savedAt > tab.at)
            tab.savedAt.reset();
        tab.states << text;
        ++tab.at;
        tab.modified = true;
    }

    // Undo until there is nothing to undo: back to where the history begins; redo gives it back.
    void undoAll()
    {
        note(QStringLiteral("undo all"));
        for (int guard = 0; m_w.editor()->widget()->isUndoAvailable() && guard < 1000; ++guard)
            m_w.menu().undoAction->trigger();
        ModelTab &tab = active();
        if (!tab.canUndo())
            return;
        tab.at = 0;
        tab.modified = tab.savedAt != 0;
    }

    void redoAll()
    {
        note(QStringLiteral("redo all"));
        for (int guard = 0; m_w.editor()->widget()->isRedoAvailable() && guard < 1000; ++guard)
            m_w.menu().redoAction->trigger();
        ModelTab &tab = active();
        if (!tab.canRedo())
            return;
        tab.at = int(tab.states.size()) - 1;
        tab.modified = tab.savedAt != tab.at;
    }

    // A stretch of the text selected and the view scrolled, both to come back with the tab.
    void selectAndScroll()
    {
        QsciScintilla *sci = m_w.editor()->widget();
        const long length = sci->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        const long from = pick(int(length + 1)), to = pick(int(length + 1));
        // A place inside a character's bytes is no place: the widget moves it to a character.
        sci->SendScintilla(QsciScintillaBase::SCI_SETSEL,
                           (unsigned long)sci->SendScintilla(QsciScintillaBase::SCI_POSITIONBEFORE, from + 1), 
                           sci->SendScintilla(QsciScintillaBase::SCI_POSITIONBEFORE, to + 1));
        sci->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, (unsigned long)pick(m_w.editor()->lineCount()));
        note(QStringLiteral("select %1..%2").arg(from).arg(to));
    }

    void switchTo()
    {
        if (m_tabs.size() < 2)
            return;
        const TabSwitch how = TabSwitch(pick(3));
        int target = pick(int(m_tabs.size()));
        if (how != TabSwitch::Click)
            target = std::clamp(m_active + (pick(2) ? 1 : -1), 0, int(m_tabs.size()) - 1);
        if (target == m_active)
            return;
        note(QStringLiteral("switch %1 -> %2 by %3").arg(m_active).arg(target).arg(int(how)));
        switchTab(m_w, target, how);
        activate(target);
    }

    void newTab()
    {
        note(QStringLiteral("new"));
        m_w.menu().newAction->trigger();
        if (m_tabs.size() == maxTabs)
            return;
        m_tabs << ModelTab();
        activate(int(m_tabs.size()) - 1, true);
    }

    void open()
    {
        QStringList paths;
        for (int i = 0, n = 1 + pick(3); i < n; ++i)
            paths << (pick(10) == 0 ? m_unreadable[pick(int(m_unreadable.size()))] : m_pool[pick(int(m_pool.size()))]);
        const bool drop = pick(3) == 0;
        note(QStringLiteral("%1 %2").arg(drop ? "drop" : "open", paths.join(' ')));
        if (drop) {
            QMimeData data;
            QList<QUrl> urls;
            for (const QString &path : paths)
                urls << QUrl::fromLocalFile(path);
            data.setUrls(urls);
            QDragEnterEvent enter(QPoint(10, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&m_w, &enter);
            QDropEvent dropped(QPointF(10, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&m_w, &dropped);
        } else {
            m_prompts.answerOpenDialog(paths);
            expectAsked(QStringLiteral("open dialog"));
            m_w.menu().openAction->trigger();
        }
        for (const QString &path : paths) {
            // A file open already: its tab, the first that holds it, becomes active.
            const auto holding = std::find_if(m_tabs.begin(), m_tabs.end(),
                                              [&](const ModelTab &tab) { return tab.path == path; });
            if (holding != m_tabs.end()) {
                if (const int position = int(holding - m_tabs.begin()); position != m_active)
                    activate(position);
                continue;
            }
            // At 50 tabs the others are refused; the files open already are still shown.
            if (m_tabs.size() == maxTabs)
                continue;
            if (m_unreadable.contains(path)) {
                ++m_expectedErrors;
                activate(m_active);
                return;
            }
            m_tabs << ModelTab{path, m_disk.value(path), false};
            activate(int(m_tabs.size()) - 1, true);
        }
    }

    enum class CloseBy { MiddleClick, ContextMenu, FileMenu, Key };

    void close()
    {
        const CloseBy how = CloseBy(pick(4));
        note(QStringLiteral("close %1 by %2").arg(m_active).arg(int(how)));
        if (!active().modified) {
            trigger(how);
            removeActive();
            return;
        }
        expectAsked(closeQuestion(active().path));
        const Answer answer = Answer(pick(3));
        m_prompts.answerQuestion(answer);
        QString path;
        if (answer == Answer::Yes && m_current.isEmpty()) {
            path = pick(3) ? pathToSave() : QString();
            m_prompts.answerSaveDialog(path);
            expectAsked(QStringLiteral("save dialog"));
        }
        note(QStringLiteral("  answer %1 %2").arg(int(answer)).arg(path));
        if (answer == Answer::Yes && !(m_current.isEmpty() ? path : m_current).isEmpty())
            expectOutsideChange(m_active, m_current.isEmpty() ? path : m_current);
        trigger(how);
        if (answer == Answer::Cancel || (answer == Answer::Yes && m_current.isEmpty() && path.isEmpty()))
            return;
        if (answer == Answer::Yes) {
            if (m_current.isEmpty())
                m_current = path;
            writeActive(m_current);
        }
        removeActive();
    }

    void trigger(CloseBy how)
    {
        switch (how) {
        case CloseBy::MiddleClick:
            QTest::mouseClick(m_w.tabs(), Qt::MiddleButton, {}, m_w.tabs()->tabRect(0).center());
            break;
        case CloseBy::ContextMenu:
            m_w.menu().contextMenuClose->trigger();
            break;
        case CloseBy::FileMenu:
            m_w.menu().closeTabAction->trigger();
            break;
        case CloseBy::Key:
            // Only an active window takes its shortcuts.
            QVERIFY(QTest::qWaitForWindowActive(&m_w));
            QTest::keyClick(m_w.editor()->widget(), Qt::Key_W, Qt::ControlModifier);
            break;
        }
    }

    void save()
    {
        note(QStringLiteral("save"));
        if (!m_current.isEmpty()) {
            expectOutsideChange(m_active, m_current);
            m_w.menu().saveAction->trigger();
            writeActive(m_current);
            active().modified = false;
            return;
        }
        saveThroughDialog(m_w.menu().saveAction);
    }

    void saveAs()
    {
        note(QStringLiteral("save as"));
        saveThroughDialog(m_w.menu().saveAsAction);
    }

    // The save dialog gives a path, now and then none.
    void saveThroughDialog(QAction *command)
    {
        const QString path = pick(3) ? pathToSave() : QString();
        note(QStringLiteral("  to %1").arg(path));
        m_prompts.answerSaveDialog(path);
        expectAsked(QStringLiteral("save dialog"));
        if (!path.isEmpty())
            expectOutsideChange(m_active, path);
        command->trigger();
        if (!path.isEmpty())
            saveUnder(path);
    }

    // Answers for the changed tabs in order, each shown as it is asked about; the last one asked
    // cancels, so the window stays.
    void quitAndCancel()
    {
        QList<int> changed;
        for (int k = 0; k < m_tabs.size(); ++k)
            if (m_tabs[k].modified)
                changed << k;
        if (changed.isEmpty())
            return;
        note(QStringLiteral("quit"));
        const int last = changed[pick(int(changed.size()))];
        for (int k : changed) {
            expectAsked(quitQuestion(m_tabs[k].path));
            activate(k);
            if (k == last) {
                // Cancel, or Yes for an untitled tab and a cancelled save dialog.
                if (m_tabs[k].path.isEmpty() && pick(2)) {
                    m_prompts.answerQuestion(Answer::Yes);
                    m_prompts.answerSaveDialog({});
                    expectAsked(QStringLiteral("save dialog"));
                } else {
                    m_prompts.answerQuestion(Answer::Cancel);
                }
                break;
            }
            if (pick(2)) {
                m_prompts.answerQuestion(Answer::No);
                continue;
            }
            // Saved as "Zapisz" saves it.
            m_prompts.answerQuestion(Answer::Yes);
            if (active().path.isEmpty()) {
                const QString path = pathToSave();
                m_prompts.answerSaveDialog(path);
                expectAsked(QStringLiteral("save dialog"));
                expectOutsideChange(k, path);
                saveUnder(path);
            } else {
                expectOutsideChange(k, m_current);
                writeActive(m_current);
                active().modified = false;
            }
        }
        if (m_w.close())
            qFatal("the window closed although the quit was cancelled");
    }

    // ---- Comparing ----
    QString mismatch()
    {
        const auto differ = [](const QString &what, const auto &actual, const auto &expected) {
            QString a, e;
            QDebug(&a) << actual;
            QDebug(&e) << expected;
            return QStringLiteral("%1: actual %2, expected %3").arg(what, a, e);
        };
        if (m_w.tabs()->count() != m_tabs.size())
            return differ("tab count", m_w.tabs()->count(), m_tabs.size());
        if (m_w.tabs()->tabIndex() != m_active)
            return differ("active tab", m_w.tabs()->tabIndex(), m_active);
        if (m_w.documents().currentFileName != m_current)
            return differ("CurrentFileName", m_w.documents().currentFileName, m_current);
        if (m_w.windowTitle() != windowTitleFor(active().path))
            return differ("title", m_w.windowTitle(), windowTitleFor(active().path));
        const QList<bool> marks = changedMarks(m_w);
        for (int i = 0; i < m_tabs.size(); ++i)
            if (marks[i] != m_tabs[i].modified)
                return differ(QStringLiteral("changed mark of tab %1").arg(i), marks[i], m_tabs[i].modified);
        QsciScintilla *sci = m_w.editor()->widget();
        if (sci->isUndoAvailable() != active().canUndo())
            return differ("undo available", sci->isUndoAvailable(), active().canUndo());
        if (sci->isRedoAvailable() != active().canRedo())
            return differ("redo available", sci->isRedoAvailable(), active().canRedo());
        if (const std::optional<ModelView> expected = std::exchange(m_expectedView, std::nullopt)) {
            const ModelView view{m_w.editor()->caretLine(), m_w.editor()->caretColumn(), m_w.editor()->selectionLength(),
                                 sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE)};
            if (view != *expected)
                return differ("caret, selection, first line",
                              QList<long>({view.line, view.column, view.selected, view.firstLine}),
                              QList<long>({expected->line, expected->column, expected->selected, expected->firstLine}));
        }
        for (int i = 0; i < m_tabs.size(); ++i) {
            const QString at = QStringLiteral(" of tab %1").arg(i);
            if (m_w.tabs()->caption(i) != tabCaption(m_tabs[i].path))
                return differ("caption" + at, m_w.tabs()->caption(i), tabCaption(m_tabs[i].path));
            if (m_w.documents().tabFileNames(i) != m_tabs[i].path)
                return differ("TabFileNames" + at, m_w.documents().tabFileNames(i), m_tabs[i].path);
            if (m_w.documents().isTabModified(i) != m_tabs[i].modified)
                return differ("TabModified" + at, m_w.documents().isTabModified(i), m_tabs[i].modified);
            // A tab not shown is read from its buffer, which holds it in code page 852.
            const QByteArray expected = i == m_active ? m_tabs[i].text() : written(m_tabs[i].text());
            if (const QByteArray text = tabText(m_w, i); text != expected)
                return differ("text" + at, text, expected);
        }
        for (const QString &path : std::exchange(m_savedPaths, {}))
            if (const QByteArray file = shownText(readFileBytes(path)); file != m_disk[path])
                return differ("saved " + path, file, m_disk[path]);
        if (const QStringList asked = m_prompts.takeAsked(); asked != m_expectedAsked)
            return differ("asked", asked, m_expectedAsked);
        m_expectedAsked.clear();
        if (const QStringList unused = m_prompts.unusedAnswers(); !unused.isEmpty())
            return differ("unused answers", unused, QStringList());
        if (const QStringList errors = m_prompts.takeErrors(); errors.size() != m_expectedErrors)
            return differ("errors", errors, m_expectedErrors);
        return {};
    }

    QRandomGenerator64 m_random;
    MainWindow &m_w;
    ScriptedPrompts &m_prompts;
    QDir m_folder;
    QList<ModelTab> m_tabs;
    int m_active = 0;
    QString m_current;
    QHash<QString, QByteArray> m_disk;
    QStringList m_pool, m_unreadable, m_savedPaths, m_expectedAsked, m_log;
    int m_saves = 0;
    int m_expectedErrors = 0;
    bool m_keptInMemory;
    // What the view of a tab just shown must be.
    std::optional<ModelView> m_expectedView;
};

quint64 environmentNumber(const char *name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

} // namespace

class TestTabSetModel : public QObject {
    Q_OBJECT
private slots:
    void randomSequenceKeepsEveryText_data()
    {
        QTest::addColumn<bool>("keptInMemory");
        QTest::newRow("tabs kept in memory") << true;
        QTest::newRow("tabs kept on disk only") << false;
    }
    void randomSequenceKeepsEveryText()
    {
        QFETCH(bool, keptInMemory);
        const quint64 seed = environmentNumber("VORNIK_MODEL_SEED", QRandomGenerator::global()->generate64());
        const quint64 steps = environmentNumber("VORNIK_MODEL_STEPS", 400);
        qInfo("seed %llu, %llu steps", seed, steps);
        QTemporaryDir docs;
        QVERIFY(docs.isValid());
        MainWindowFixture app;
        MainWindow &w = app.start();
        if (!keptInMemory)
            app.setDocumentBudget(0);
        ModelRun run(seed, w, app.prompts, QDir(docs.path()), keptInMemory);
        for (quint64 i = 1; i <= steps; ++i) {
            const QString wrong = run.step();
            if (QTest::currentTestFailed() || !wrong.isEmpty())
                QFAIL(qPrintable(QStringLiteral("seed %1, step %2: %3\nlast steps:\n  %4")
                                     .arg(seed)
                                     .arg(i)
                                     .arg(wrong, run.log().join("\n  "))));
        }
    }
};

QTEST_MAIN(TestTabSetModel)
#include "tst_tabsetmodel.moc"
