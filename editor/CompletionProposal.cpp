// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/CompletionProposal.h"

#include "editor/Editor.h"
#include "editor/QtColors.h"
#include "text/CodePage.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScreen>
#include <Qsci/qsciscintilla.h>
#include <algorithm>

namespace {

// Runs a popup list on top of the editor widget. The key interceptor set in the constructor opens
// it through execute, which fixes the start of the typed word in m_wordStart and fills m_shown
// with the matching entries. While it is open, keyPressEvent passes typed characters on to the
// editor, reads the word back from the caret's line and filters again, so the editor's text stays
// the one record of what was typed. Choosing an entry replaces that word and gives the focus back.
constexpr int listWidth = 260;
constexpr int visibleEntries = 8;

} // namespace

CompletionProposal::CompletionProposal(Editor *editor)
    : QListWidget(editor->widget()), m_editor(editor)
{
    setObjectName(QStringLiteral("proposal"));
    // A popup takes the keyboard while it is open and closes when another window takes the focus.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    QFont entryFont(QStringLiteral("MS Sans Serif"));
    entryFont.setPointSize(8);
    setFont(entryFont);
    QPalette colors = palette();
    // Both groups are set, so the colours do not change with the window's active state.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colors.setColor(group, QPalette::Base, toQColor(clWindow));
        colors.setColor(group, QPalette::Text, toQColor(clWindowText));
        colors.setColor(group, QPalette::Highlight, toQColor(clHighlight));
        colors.setColor(group, QPalette::HighlightedText, toQColor(clHighlightText));
    }
    setPalette(colors);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The editor keeps a single interceptor, so setting another one later would take Ctrl+Space
    // away from this list.
    editor->setKeyInterceptor([this](const QKeyEvent &event) { return interceptEditorKey(event); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { insertSelected(Completion::InsertKey::TabOrEnter); });
}

// Ctrl+Space opens the list and is never typed; with another modifier too it does nothing.
bool CompletionProposal::interceptEditorKey(const QKeyEvent &event)
{
    if (event.key() != Qt::Key_Space || !(event.modifiers() & Qt::ControlModifier))
        return false;
    if ((event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier)
        execute();
    return true;
}

void CompletionProposal::execute()
{
    if (m_items.isEmpty())
        return;
    // The editor's columns are 1-based and the completion rules' are 0-based, hence the - 1 here
    // and below.
    m_wordStart = Completion::typedWordStart(m_editor->caretLineText(), m_editor->caretColumn() - 1);
    showEntriesFor(typedWord());
    if (m_shown.isEmpty())
        return;
    // Measured here rather than at start-up, which would wait for the font.
    setFixedSize(listWidth, visibleEntries * fontMetrics().height() + 2 * frameWidth());
    placeUnderCaret();
    show();
    setFocus();
}

QByteArray CompletionProposal::typedWord() const
{
    const qsizetype caret = m_editor->caretColumn() - 1;
    // The caret may stand at or before m_wordStart, as after a Backspace over an empty word; the
    // word is empty then.
    return caret > m_wordStart ? m_editor->caretLineText().mid(m_wordStart, caret - m_wordStart) : QByteArray();
}

void CompletionProposal::showEntriesFor(QByteArrayView word)
{
    // m_shown and the rows are filled in the same order, so that insertSelected can use the row
    // number as an index.
    m_shown = Completion::shownEntries(m_items, word);
    clear();
    const int rowHeight = fontMetrics().height();
    for (const QByteArray &entry : m_shown) {
        auto *item = new QListWidgetItem(decodeCodePage(entry, CodePage::Windows1250), this);
        // Rows as high as the font make visibleEntries of them fill the height that execute sets.
        item->setSizeHint(QSize(0, rowHeight));
    }
    if (!m_shown.isEmpty())
        setCurrentRow(0);
}

// Just below the caret's line, or above it where the screen ends.
void CompletionProposal::placeUnderCaret()
{
    const QRect caret = m_editor->caretRect();
    const QRect screen = m_editor->widget()->screen()->availableGeometry();
    QPoint at = caret.bottomLeft() + QPoint(0, 1);
    // QRect::bottom() is the last row inside, so + 1 gives the edge: with bottom() 1079, a list
    // 100 high still fits at y 980.
    if (at.y() + height() > screen.bottom() + 1)
        at.setY(caret.top() - height());
    // The inner max keeps the upper bound from falling below the lower one on a screen narrower
    // than the list, which std::clamp does not allow.
    at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - width())));
    move(at);
}

void CompletionProposal::keyPressEvent(QKeyEvent *event)
{
    using Completion::InsertKey;
    switch (event->key()) {
    case Qt::Key_Escape:
        closeToEditor();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        insertSelected(InsertKey::TabOrEnter);
        return;
    case Qt::Key_Backspace: {
        // Read before the key is passed on: with an empty word, Backspace deletes what stands
        // before m_wordStart, so the list no longer belongs to that place and closes.
        const bool wordWasEmpty = typedWord().isEmpty();
        typeIntoEditor(event);
        if (wordWasEmpty)
            closeToEditor();
        else
            showEntriesFor(typedWord());
        return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        QListWidget::keyPressEvent(event);
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Keys without a single printable character, and those with Ctrl, Alt or Meta, are dropped and
    // the list stays open.
    if (text.size() != 1 || text[0] < u' ' || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return;
    // Characters after "z", such as "{" or accented letters, are typed and end the completion.
    // What passes is ASCII, so the cast to char below loses nothing.
    if (text[0] > u'z') {
        typeIntoEditor(event);
        closeToEditor();
        return;
    }
    const char character = char(text[0].unicode());
    if (Completion::endOfTokenChars.contains(character)) {
        // The entry goes in first and leaves the caret at its end, so the character lands after
        // it. After "." the word is empty and execute offers the whole list.
        insertSelected(InsertKey::EndOfToken, character);
        typeIntoEditor(event);
        if (Completion::triggerChars.contains(character))
            execute();
        return;
    }
    typeIntoEditor(event);
    // When nothing matches, the popup stays open without rows, and Backspace can bring entries
    // back.
    showEntriesFor(typedWord());
}

// The selected entry replaces the typed word; with no entry shown the text stays as it is.
void CompletionProposal::insertSelected(Completion::InsertKey key, char character)
{
    const QByteArray line = m_editor->caretLineText();
    const Completion::Range range =
        Completion::replacedRange(line, m_wordStart, m_editor->caretColumn() - 1, key, character);
    const QByteArray replaced = line.mid(range.start, range.end - range.start);
    const int row = currentRow();
    const QByteArray inserted = row >= 0 && row < m_shown.size() ? m_shown[row] : replaced;
    // An entry equal to the text already there makes no edit and so no undo step; the caret just
    // moves to the end of the word.
    if (inserted != replaced)
        m_editor->replaceInCaretLine(range.start, range.end, inserted);
    else
        m_editor->setCaretColumn(int(range.start + inserted.size()) + 1);
    closeToEditor();
}

// The key goes to the editor as if it had been typed there.
void CompletionProposal::typeIntoEditor(QKeyEvent *event)
{
    QKeyEvent typed(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                    event->count());
    // sendEvent delivers the key before it returns, so the callers can read the changed line at
    // once.
    QCoreApplication::sendEvent(m_editor->widget(), &typed);
}

void CompletionProposal::closeToEditor()
{
    hide();
    m_editor->focus();
}
