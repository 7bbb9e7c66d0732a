// A long random sequence of what a user does with the tabs (new, open, type, switch by click,
// key and wheel, close with every answer and by every way, save, save as, a cancelled quit),
// checked at every step against a plain model of what every tab should hold and shows. VORNIK_MODEL_SEED and VORNIK_MODEL_STEPS
// choose the run; a failing run prints its seed.
#include "documents/DocumentTexts.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TabSetDriver.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

using Answer = Prompts::Answer;

namespace {

// Texts are code page 1250 with CR LF breaks, as the editor gives them. Typing never ends a
// text with a line break, so that texts survive the write path whole.
struct ModelTab {
    QString path;
    QByteArray text;
    bool modified = false;
};

// What the write path leaves: characters that code page 852 lacks read "_".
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
    ModelRun(quint64 seed, TmainForm &w, ScriptedPrompts &prompts, const QDir &folder)
        : m_random(seed), m_w(w), m_prompts(prompts), m_folder(folder)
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
        const int choice = m_random.bounded(100);
        if (choice < 30)
            type();
        else if (choice < 55)
            switchTo();
        else if (choice < 63)
            newTab();
        else if (choice < 75)
            open();
        else if (choice < 84)
            close();
        else if (choice < 90)
            save();
        else if (choice < 95)
            saveAs();
        else
            quitAndCancel();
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
    void park() { active().text = written(active().text); }
    void activate(int position)
    {
        m_active = position;
        m_current = active().path;
    }
    void writeActive(const QString &path)
    {
        active().text = written(active().text);
        m_disk[path] = active().text;
        m_savedPaths << path;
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
        if (m_tabs.size() == 1)
            m_tabs[0] = ModelTab();
        else
            m_tabs.removeAt(m_active);
        activate(0);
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
        QByteArray text = active().text;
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
        active().text = text;
        active().modified = true;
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
        park();
        activate(target);
    }

    void newTab()
    {
        note(QStringLiteral("new"));
        m_w.menu().Nowy1->trigger();
        if (m_tabs.size() == maxTabs)
            return;
        park();
        m_tabs << ModelTab();
        activate(int(m_tabs.size()) - 1);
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
            m_w.menu().Otwrz1->trigger();
        }
        for (const QString &path : paths) {
            // A file open already: its tab, the first that holds it, becomes active.
            const auto holding = std::find_if(m_tabs.begin(), m_tabs.end(),
                                              [&](const ModelTab &tab) { return tab.path == path; });
            if (holding != m_tabs.end()) {
                if (const int position = int(holding - m_tabs.begin()); position != m_active) {
                    park();
                    activate(position);
                }
                continue;
            }
            // At 50 tabs the others are refused; the files open already are still shown.
            if (m_tabs.size() == maxTabs)
                continue;
            park();
            if (m_unreadable.contains(path)) {
                ++m_expectedErrors;
                activate(m_active);
                return;
            }
            m_tabs << ModelTab{path, m_disk.value(path), false};
            activate(int(m_tabs.size()) - 1);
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
            m_w.menu().Zamknij1->trigger();
            break;
        case CloseBy::FileMenu:
            m_w.menu().Zamknijkarte1->trigger();
            break;
        case CloseBy::Key:
            // Only an active window takes its shortcuts.
            QVERIFY(QTest::qWaitForWindowActive(&m_w));
            QTest::keyClick(m_w.edit()->widget(), Qt::Key_W, Qt::ControlModifier);
            break;
        }
    }

    void save()
    {
        note(QStringLiteral("save"));
        if (!m_current.isEmpty()) {
            m_w.menu().Zapisz1->trigger();
            writeActive(m_current);
            active().modified = false;
            return;
        }
        saveThroughDialog(m_w.menu().Zapisz1);
    }

    void saveAs()
    {
        note(QStringLiteral("save as"));
        saveThroughDialog(m_w.menu().Zapiszjako1);
    }

    // The save dialog gives a path, now and then none.
    void saveThroughDialog(QAction *command)
    {
        const QString path = pick(3) ? pathToSave() : QString();
        note(QStringLiteral("  to %1").arg(path));
        m_prompts.answerSaveDialog(path);
        expectAsked(QStringLiteral("save dialog"));
        command->trigger();
        if (!path.isEmpty())
            saveUnder(path);
    }

    // Answers for the changed tabs in order; the last one asked cancels, so the window stays.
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
            if (k == last) {
                // Cancel, or Yes for an untitled tab and a cancelled save dialog.
                if (m_tabs[k].path.isEmpty() && pick(2)) {
                    m_prompts.answerQuestion(Answer::Yes);
                    m_prompts.answerSaveDialog({});
                    expectAsked(QStringLiteral("save dialog"));
                    park();
                    activate(k);
                } else {
                    m_prompts.answerQuestion(Answer::Cancel);
                }
                break;
            }
            if (pick(2)) {
                m_prompts.answerQuestion(Answer::No);
                continue;
            }
            m_prompts.answerQuestion(Answer::Yes);
            park();
            activate(k);
            if (active().path.isEmpty()) {
                const QString path = pathToSave();
                m_prompts.answerSaveDialog(path);
                expectAsked(QStringLiteral("save dialog"));
                // The document keeps its tab's empty name; only the editor's path is set.
                m_current = path;
            }
            writeActive(m_current);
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
        if (m_w.tabs()->TabIndex() != m_active)
            return differ("active tab", m_w.tabs()->TabIndex(), m_active);
        if (m_w.documents().CurrentFileName != m_current)
            return differ("CurrentFileName", m_w.documents().CurrentFileName, m_current);
        if (m_w.windowTitle() != windowTitleFor(active().path))
            return differ("title", m_w.windowTitle(), windowTitleFor(active().path));
        const QList<bool> marks = changedMarks(m_w);
        for (int i = 0; i < m_tabs.size(); ++i)
            if (marks[i] != m_tabs[i].modified)
                return differ(QStringLiteral("changed mark of tab %1").arg(i), marks[i], m_tabs[i].modified);
        for (int i = 0; i < m_tabs.size(); ++i) {
            const QString at = QStringLiteral(" of tab %1").arg(i);
            if (m_w.tabs()->caption(i) != tabCaption(m_tabs[i].path))
                return differ("caption" + at, m_w.tabs()->caption(i), tabCaption(m_tabs[i].path));
            if (m_w.documents().TabFileNames(i) != m_tabs[i].path)
                return differ("TabFileNames" + at, m_w.documents().TabFileNames(i), m_tabs[i].path);
            if (m_w.documents().TabModified(i) != m_tabs[i].modified)
                return differ("TabModified" + at, m_w.documents().TabModified(i), m_tabs[i].modified);
            if (const QByteArray text = tabText(m_w, i); text != m_tabs[i].text)
                return differ("text" + at, text, m_tabs[i].text);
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
    TmainForm &m_w;
    ScriptedPrompts &m_prompts;
    QDir m_folder;
    QList<ModelTab> m_tabs;
    int m_active = 0;
    QString m_current;
    QHash<QString, QByteArray> m_disk;
    QStringList m_pool, m_unreadable, m_savedPaths, m_expectedAsked, m_log;
    int m_saves = 0;
    int m_expectedErrors = 0;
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
    void randomSequenceKeepsEveryText()
    {
        const quint64 seed = environmentNumber("VORNIK_MODEL_SEED", QRandomGenerator::global()->generate64());
        const quint64 steps = environmentNumber("VORNIK_MODEL_STEPS", 400);
        qInfo("seed %llu, %llu steps", seed, steps);
        QTemporaryDir docs;
        QVERIFY(docs.isValid());
        MainWindowFixture app;
        TmainForm &w = app.start();
        ModelRun run(seed, w, app.prompts, QDir(docs.path()));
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
