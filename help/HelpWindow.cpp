// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/HelpWindow.h"

#include "help/HelpIndex.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The wanted width with the window's frame; placeBeside() cuts it down on a narrower screen.
constexpr int windowWidth = 560;
const QString titlePrefix = QStringLiteral("Pomoc – ");

} // namespace

QString entryLink(const HelpEntry &entry)
{
    // A key may hold spaces and Polish letters, which would break the Markdown link: "błąd 200"
    // becomes "b%C5%82%C4%85d%20200". linkClicked() decodes it again. The encoded form is plain
    // ASCII, so reading it as Latin-1 loses nothing.
    const QString key = entry.keys.value(0, entry.name.toLower());
    return QStringLiteral("[%1](#%2)").arg(entry.name, QString::fromLatin1(QUrl::toPercentEncoding(key)));
}

// Builds the widgets and fills the index, but shows no page and doesn't open the window; the
// history stays empty until the first visit().
HelpWindow::HelpWindow(const HelpIndex &index, QWidget *beside)
    : QWidget(beside, Qt::Window), m_index(index), m_beside(beside)
{
    setObjectName(QStringLiteral("helpWindow"));
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("helpBack"));
    m_back->setArrowType(Qt::LeftArrow);
    m_back->setToolTip(QStringLiteral("Wstecz (Alt+Lewo)"));
    m_back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    m_forward = new QToolButton(this);
    m_forward->setObjectName(QStringLiteral("helpForward"));
    m_forward->setArrowType(Qt::RightArrow);
    m_forward->setToolTip(QStringLiteral("Dalej (Alt+Prawo)"));
    m_forward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    auto *contents = new QToolButton(this);
    contents->setObjectName(QStringLiteral("helpContents"));
    contents->setText(QStringLiteral("Spis treści"));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("helpSearch"));
    m_search->setPlaceholderText(QStringLiteral("Szukaj w indeksie"));
    m_search->setClearButtonEnabled(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("helpIndex"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpText"));
    // The links are keys of entries, not documents the browser could load itself, so linkClicked()
    // resolves them and the pages enter the history.
    m_browser->setOpenLinks(false);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addWidget(contents);
    bar->addWidget(m_search, 1);
    auto *indexPane = new QWidget(this);
    auto *indexLayout = new QVBoxLayout(indexPane);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    indexLayout->addWidget(m_list);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(indexPane);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    // Starts with 150 for the index and 410 for the text; the stretch factor above gives added
    // width to the text.
    splitter->setSizes({150, windowWidth - 150});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);

    connect(m_back, &QToolButton::clicked, this, &HelpWindow::back);
    connect(m_forward, &QToolButton::clicked, this, &HelpWindow::forward);
    connect(contents, &QToolButton::clicked, this, &HelpWindow::showContents);
    connect(m_search, &QLineEdit::textChanged, this, &HelpWindow::filterIndex);
    // Return opens the first hit by way of currentRowChanged, which the change of row emits.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_list->count() > 0)
            m_list->setCurrentRow(0);
    });
    // A row taken by the keys or the mouse, also the current one clicked again after a link.
    auto showRow = [this](int row) {
        // The row is -1 when none is current, and item() then gives null. The item's data is a
        // position in entries(), set by filterIndex().
        if (QListWidgetItem *item = m_list->item(row))
            showEntry(m_index.entries()[item->data(Qt::UserRole).toInt()]);
    };
    connect(m_list, &QListWidget::currentRowChanged, this, showRow);
    // A click on a new row fires both signals; the second showEntry() finds the page already shown
    // and adds nothing to the history.
    connect(m_list, &QListWidget::itemClicked, this, [this, showRow](QListWidgetItem *item) { showRow(m_list->row(item)); });
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::linkClicked);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    // The empty filter lists the whole index.
    filterIndex(QString());
}

void HelpWindow::showEntry(const HelpEntry &entry)
{
    // The page shown is known by its title alone, so asking for the same entry again only brings
    // the window forward and doesn't repeat it in the history.
    if (m_current >= 0 && m_history[m_current].title == entry.name)
        return present();
    visit({entry.name, entry.markdown});
}

void HelpWindow::showSearch(const QString &word)
{
    const QList<const HelpEntry *> found = m_index.search(word);
    QString markdown = QStringLiteral("# Nie ma hasła „%1”\n\n").arg(word);
    if (found.isEmpty()) {
        markdown += QStringLiteral("Indeks nie zna tego słowa. Spróbuj krótszego albo zajrzyj do spisu treści.\n");
    } else {
        markdown += QStringLiteral("Hasła, które je zawierają:\n\n");
        // Only the first line of the summary is taken, since a line break would end the list
        // item's text.
        for (const HelpEntry *entry : found)
            markdown += QStringLiteral("- %1 – %2\n").arg(entryLink(*entry), entry->summary.section(QLatin1Char('\n'), 0, 0));
    }
    // Setting the text runs filterIndex() through textChanged, so the index beside the page shows
    // the same hits.
    m_search->setText(word);
    visit({word, markdown});
    // Comes after visit() has shown and activated the window, so that the reader can go on typing
    // another word.
    m_search->setFocus();
}

void HelpWindow::showContents()
{
    QString markdown = QStringLiteral("# Spis treści\n");
    for (const HelpContentsTopic &topic : m_index.contents()) {
        QStringList links;
        for (const HelpEntry *entry : topic.entries)
            links << entryLink(*entry);
        markdown += QStringLiteral("\n## %1\n\n%2\n").arg(topic.title, links.join(QStringLiteral(" · ")));
    }
    visit({QStringLiteral("Spis treści"), markdown});
}

void HelpWindow::showPage(const QString &title, const QString &markdown)
{
    visit({title, markdown});
}

// Adds a page after the current one and shows it. With four pages and m_current at 1, the history
// is cut to two, the new page makes three and m_current becomes 2. On the empty history m_current
// is -1, so the cut is to 0.
void HelpWindow::visit(Page page)
{
    // A page after the one shown replaces the pages forward from it.
    m_history.resize(m_current + 1);
    m_history << std::move(page);
    m_current = m_history.size() - 1;
    render();
    present();
}

// Moves only the position and leaves the history whole, so forward() can return. The check covers
// both the first page and the empty history, where m_current is -1.
void HelpWindow::back()
{
    if (m_current <= 0)
        return;
    --m_current;
    render();
}

void HelpWindow::forward()
{
    // With an empty history this compares 0 with 0 and returns as well.
    if (m_current + 1 >= m_history.size())
        return;
    ++m_current;
    render();
}

QString HelpWindow::pageTitle() const
{
    return m_current >= 0 ? m_history[m_current].title : QString();
}

// Needs m_current to point at a page; visit(), back() and forward() see to that before they call
// it.
void HelpWindow::render()
{
    const Page &page = m_history[m_current];
    m_browser->setMarkdown(page.markdown);
    setWindowTitle(titlePrefix + page.title);
    m_back->setEnabled(m_current > 0);
    m_forward->setEnabled(m_current + 1 < m_history.size());
}

void HelpWindow::filterIndex(const QString &text)
{
    // Clearing and refilling the list may change the current row, and the signal would then open
    // an entry while the reader is still typing.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    const QList<HelpEntry> &all = m_index.entries();
    auto add = [&](const HelpEntry &entry) {
        auto *item = new QListWidgetItem(entry.name, m_list);
        // The subtraction gives the position only because the entry lies in that very list, which
        // holds for both loops below: search() also returns pointers into it. Passing a copy of an
        // entry here would break it.
        item->setData(Qt::UserRole, int(&entry - all.constData()));
    };
    if (text.trimmed().isEmpty()) {
        for (const HelpEntry &entry : all)
            add(entry);
    } else {
        for (const HelpEntry *entry : m_index.search(text))
            add(*entry);
    }
}

void HelpWindow::linkClicked(const QUrl &url)
{
    // Only a bare "#key" is followed; a link with a scheme or a path is ignored.
    if (!url.scheme().isEmpty() || !url.path().isEmpty())
        return;
    if (const HelpEntry *entry = m_index.entryForKey(url.fragment(QUrl::FullyDecoded)))
        showEntry(*entry);
}

// QRect's right() and bottom() are the last pixel inside, hence the + 1 in the sums. On a screen
// 1920 wide, a main window covering 0 to 1199 puts this one at 1200, ending at 1760. One covering
// 0 to 1499 would need 2060, so x falls back to 1920 - 560 = 1360 and the windows overlap.
void HelpWindow::placeBeside()
{
    const QRect main = m_beside->frameGeometry();
    const QScreen *screen = m_beside->screen();
    const QRect room = screen ? screen->availableGeometry() : main;
    const int width = std::min(windowWidth, room.width());
    // As tall as the main window but at least 400, and never taller than the screen's free area;
    // std::clamp below relies on that, as its lower bound must not exceed the upper.
    const int height = std::min(std::max(main.height(), 400), room.height());
    int x = main.right() + 1;
    if (x + width > room.right() + 1)
        x = std::max(room.left(), room.right() + 1 - width);
    const int y = std::clamp(main.top(), room.top(), room.bottom() + 1 - height);
    // The frame this window will have, as the main window has it: move() before the first show
    // places the frame's corner, resize() sizes the client.
    const QRect client = m_beside->geometry();
    // With a main frame of 1216 around a client of 1200, the frame takes 16, so a width of 560
    // leaves a client of 544.
    resize(width - (main.width() - client.width()), height - (main.height() - client.height()));
    move(x, y);
}

void HelpWindow::present()
{
    // Placed only the first time, so a window the user has moved or resized stays as it was left.
    if (!m_placed) {
        m_placed = true;
        placeBeside();
    }
    show();
    raise();
    activateWindow();
}
