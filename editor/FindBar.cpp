// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/FindBar.h"

#include "editor/Editor.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace {

// Drives the find and replace bar: the fields and check boxes give the term, the replacement and
// the options, the search functions apply them to m_edit, and the outcome goes through say, which
// sets the message. The bar lies over the editor as its sibling, outside any layout, so
// followEditor has to place it whenever it opens, its message changes or the editor moves or
// resizes. Opening the bar puts the keyboard in the search field, and closing it hands the
// keyboard back to the editor.
constexpr int barWidth = 440;

QPushButton *addButton(QGridLayout *grid, int row, int column, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    // Only Tab can focus the button, so a click leaves the keyboard in the field or the editor
    // where it was.
    button->setFocusPolicy(Qt::TabFocus);
    grid->addWidget(button, row, column);
    return button;
}

QCheckBox *addCheckBox(QHBoxLayout *row, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    row->addWidget(box);
    return box;
}

} // namespace

// The bar shares the editor's parent, so the editor's geometry and the bar's are in the same
// coordinates and followEditor needs no mapping between them.
FindBar::FindBar(Editor &edit) : QFrame(edit.widget()->parentWidget()), m_edit(edit)
{
    setObjectName(QStringLiteral("findBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    grid->addWidget(new QLabel(QStringLiteral("Znajdź:")), 0, 0);
    m_term = new QLineEdit;
    m_term->setObjectName(QStringLiteral("findText"));
    grid->addWidget(m_term, 0, 1);
    QPushButton *next = addButton(grid, 0, 2, "findNextButton", QStringLiteral("Następny"));
    auto *closeButton = new QToolButton;
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setText(QStringLiteral("×"));
    closeButton->setToolTip(QStringLiteral("Zamknij (Esc)"));
    closeButton->setAutoRaise(true);
    grid->addWidget(closeButton, 0, 3);

    auto *replaceLabel = new QLabel(QStringLiteral("Zamień na:"));
    grid->addWidget(replaceLabel, 1, 0);
    m_replacement = new QLineEdit;
    m_replacement->setObjectName(QStringLiteral("replaceText"));
    grid->addWidget(m_replacement, 1, 1);
    QPushButton *replaceOne = addButton(grid, 1, 2, "replaceButton", QStringLiteral("Zamień"));
    QPushButton *replaceEvery = addButton(grid, 1, 3, "replaceAllButton", QStringLiteral("Zamień wszystkie"));
    // Column 3 is widened by the replace-all button in the row below; the alignment keeps the
    // small close button at its right edge.
    grid->setAlignment(closeButton, Qt::AlignRight);

    auto *checks = new QHBoxLayout;
    m_matchCase = addCheckBox(checks, "matchCase", QStringLiteral("Wielkość liter"));
    m_wholeWords = addCheckBox(checks, "wholeWords", QStringLiteral("Całe wyrazy"));
    m_inSelection = addCheckBox(checks, "inSelection", QStringLiteral("W zaznaczeniu"));
    // Filled only here because the selection box, its last part, has just been made; open shows or
    // hides the whole list together.
    m_replaceRow = {replaceLabel, m_replacement, replaceOne, replaceEvery, m_inSelection};
    checks->addStretch();
    grid->addLayout(checks, 2, 0, 1, 4);
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("findMessage"));
    grid->addWidget(m_message, 3, 0, 1, 4);

    // Tab goes from field to field first.
    setTabOrder(m_term, m_replacement);
    setTabOrder(m_replacement, m_matchCase);

    connect(m_term, &QLineEdit::returnPressed, this, &FindBar::findNext);
    connect(next, &QPushButton::clicked, this, &FindBar::findNext);
    connect(m_replacement, &QLineEdit::returnPressed, this, &FindBar::replace);
    connect(replaceOne, &QPushButton::clicked, this, &FindBar::replace);
    connect(replaceEvery, &QPushButton::clicked, this, &FindBar::replaceAll);
    connect(closeButton, &QToolButton::clicked, this, &FindBar::close);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &FindBar::close);
    // Esc closes the bar only while the keyboard is in it; with the default window-wide context
    // the shortcut would also take Esc from the editor.
    escape->setContext(Qt::WidgetWithChildrenShortcut);

    // Without an explicit hide the bar would appear along with its parent, and say tests isHidden
    // to know whether it must bring the bar up.
    hide();
    m_editorWidget = edit.widget();
    m_editorWidget->installEventFilter(this);
}

void FindBar::openFind()
{
    open(false);
}

void FindBar::openReplace()
{
    open(true);
}

void FindBar::open(bool withReplace)
{
    const TextMatch selection = m_edit.selectionInText();
    const QString selected = m_edit.unicodeText().mid(selection.start, selection.length);
    // A single line selected together with its line break counts as several lines too. The term
    // then stays as it was, as it does when nothing is selected.
    const bool severalLines = selected.contains(u'\n');
    if (!severalLines && !selected.isEmpty())
        m_term->setText(selected);
    for (QWidget *part : m_replaceRow)
        part->setVisible(withReplace);
    // Set anew at each opening, so a tick left from an earlier replace does not carry over into a
    // plain find or a one-line selection.
    m_inSelection->setChecked(withReplace && severalLines);
    say(QString());
    followEditor();
    show();
    raise();
    m_term->setFocus();
    m_term->selectAll();
}

void FindBar::findNext()
{
    // There is nothing to search for yet, so the bar opens instead; a selection within one line
    // becomes the term there, and the next call searches for it.
    if (m_term->text().isEmpty()) {
        openFind();
        return;
    }
    sayFindOutcome(findNextInEditor(m_edit, m_term->text(), options()));
}

void FindBar::replace()
{
    if (m_term->text().isEmpty())
        return;
    const ReplaceOutcome outcome = replaceAndFindNext(m_edit, m_term->text(), m_replacement->text(), options());
    // When the last match has just been replaced, the search for another finds nothing; reporting
    // the replacement keeps the user from reading that as a failure.
    if (outcome.replaced && outcome.next == FindOutcome::NotFound)
        say(replacedText(m_term->text(), 1));
    else
        sayFindOutcome(outcome.next);
}

void FindBar::replaceAll()
{
    if (m_term->text().isEmpty())
        return;
    // The box counts only while it can be seen, so a search-only bar or a closed one replaces in
    // the whole text.
    const bool inSelection = m_inSelection->isVisible() && m_inSelection->isChecked();
    // Stops before anything is replaced: with the box ticked, an empty selection is reported and
    // not widened to the whole text.
    if (inSelection && m_edit.selectionInText().length == 0) {
        say(QStringLiteral("Nic nie zaznaczono."));
        return;
    }
    say(replacedText(m_term->text(),
                     replaceAllInEditor(m_edit, m_term->text(), m_replacement->text(), options(), inSelection)));
}

void FindBar::close()
{
    hide();
    m_edit.focus();
}

QString FindBar::message() const
{
    return m_message->text();
}

void FindBar::sayFindOutcome(FindOutcome outcome)
{
    switch (outcome) {
    case FindOutcome::Found: say(QString()); break;
    case FindOutcome::Wrapped: say(wrappedText()); break;
    case FindOutcome::NotFound: say(notFoundText(m_term->text())); break;
    }
}

void FindBar::say(const QString &text)
{
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
    // Only a text to read brings a hidden bar up: a plain match found with the bar closed leaves
    // it closed, while a wrapped or failed search opens it. It is placed before it is shown, and
    // the focus is not touched.
    if (!text.isEmpty() && isHidden()) {
        followEditor();
        show();
        raise();
    }
    // Showing or hiding the message label changes the height that sizeHint asks for, so the bar is
    // fitted again even when it was already open.
    followEditor();
}

SearchOptions FindBar::options() const
{
    return {m_matchCase->isChecked(), m_wholeWords->isChecked()};
}

// Over the editor's top right corner, left of its vertical scroll bar, never wider than it.
void FindBar::followEditor()
{
    QsciScintilla *editor = m_edit.widget();
    const QScrollBar *bar = editor->verticalScrollBar();
    const int right = editor->geometry().right() - (bar->isVisible() ? bar->width() : 0);
    const int width = std::min(barWidth, editor->width());
    // QRect's right is the last column inside, hence the plus 1. For an editor at x 0, 800 wide,
    // with a 16 wide scroll bar, right is 799 - 16 = 783 and the bar starts at 783 - 440 + 1 =
    // 344, covering columns 344 to 783.
    setGeometry(right - width + 1, editor->y(), width, sizeHint().height());
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editorWidget && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        followEditor();
    // The event is only observed; passing it to the base class lets the editor still handle its
    // own move or resize.
    return QFrame::eventFilter(watched, event);
}
