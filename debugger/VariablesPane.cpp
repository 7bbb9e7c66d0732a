// SPDX-License-Identifier: GPL-3.0-or-later
#include "debugger/VariablesPane.h"

#include <QAction>
#include <QDockWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

// A value as tall as its text wrapped in its column, up to a few lines (the tooltip has it all):
// the tree itself measures one line.
class WrappedValueDelegate : public QStyledItemDelegate {
public:
    // The tree is also the delegate's QObject parent, so it deletes the delegate with itself and
    // m_tree never outlives it.
    explicit WrappedValueDelegate(QTreeWidget *tree) : QStyledItemDelegate(tree), m_tree(tree) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        constexpr int margins = 8;
        // Wrapping is measured against the column's present width less 8 pixels: a column of 160
        // wraps its text at 152.
        const int width = m_tree->columnWidth(index.column()) - margins;
        if (width > 0) {
            // The box is given a height far beyond any text, so only the width limits the
            // wrapping.
            const QRect text = option.fontMetrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap,
                                                               index.data(Qt::DisplayRole).toString());
            constexpr int mostLines = 3;
            // The row never gets lower than the base height, and grows to three lines at most.
            // With a line spacing of 16, a text 80 high gives min(80, 48) + 2 = 50.
            size.setHeight(std::max(size.height(), std::min(text.height(), mostLines * option.fontMetrics.lineSpacing()) + 2));
        }
        return size;
    }

private:
    QTreeWidget *m_tree;
};

// All the roles are kept on column 0 of a row, whichever column is shown or clicked.
constexpr int expressionRole = Qt::UserRole;
constexpr int changedRole = Qt::UserRole + 1;
// A watch's place in the session's list; -1 on every other row.
constexpr int watchRole = Qt::UserRole + 2;
const QColor changedColor(200, 0, 0);

} // namespace

VariablesPane::VariablesPane(QMainWindow &window) : QObject(&window)
{
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("variables"));
    m_tree->setColumnCount(3);
    m_tree->setHeaderLabels({QStringLiteral("Nazwa"), QStringLiteral("Typ"), QStringLiteral("Wartość")});
    m_tree->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_tree->setColumnWidth(0, 110);
    m_tree->setColumnWidth(1, 160);
    // A long value (a watch's error) wraps rather than ending in "…".
    m_tree->setWordWrap(true);
    // With uniform heights the tree would take one row's height for all, and the delegate's taller
    // rows would be cut.
    m_tree->setUniformRowHeights(false);
    m_tree->setItemDelegate(new WrappedValueDelegate(m_tree));
    // Row heights depend on the column widths, so a dragged column edge needs the rows measured
    // anew.
    connect(m_tree->header(), &QHeaderView::sectionResized, m_tree, [this] { m_tree->doItemsLayout(); });
    // A click gives the pane the keys, so that they never edit the program behind it.
    m_tree->setFocusPolicy(Qt::ClickFocus);
    m_removeWatch = new QAction(QStringLiteral("Usuń obserwację"), m_tree);
    // Delete is the pane's own key while it has the keys, as arrows are, no shortcut of the
    // window's: the editor's Delete stays the only one bound.
    m_tree->installEventFilter(this);
    m_removeAllWatches = new QAction(QStringLiteral("Usuń wszystkie"), m_tree);
    m_tree->addAction(m_removeWatch);
    m_tree->addAction(m_removeAllWatches);
    m_tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_removeWatch, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem *row = m_tree->currentItem())
            removeWatch(row);
    });
    connect(m_removeAllWatches, &QAction::triggered, this, &VariablesPane::removeAllWatches);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { enableWatchActions(); });
    m_variablesDock = new QDockWidget(QStringLiteral("Zmienne"), &window);
    m_variablesDock->setObjectName(QStringLiteral("Zmienne"));
    m_variablesDock->setWidget(m_tree);
    // Movable alone: the student can neither close a dock nor float it, so both appear and vanish
    // only through show() and hide().
    m_variablesDock->setFeatures(QDockWidget::DockWidgetMovable);

    m_stack = new QListWidget;
    m_stack->setObjectName(QStringLiteral("callStack"));
    m_stack->setFocusPolicy(Qt::ClickFocus);
    m_stackDock = new QDockWidget(QStringLiteral("Stos wywołań"), &window);
    m_stackDock->setObjectName(QStringLiteral("Stoswywolan"));
    m_stackDock->setWidget(m_stack);
    m_stackDock->setFeatures(QDockWidget::DockWidgetMovable);

    window.addDockWidget(Qt::RightDockWidgetArea, m_variablesDock);
    window.addDockWidget(Qt::RightDockWidgetArea, m_stackDock);
    window.resizeDocks({m_variablesDock}, {420}, Qt::Horizontal);
    window.resizeDocks({m_variablesDock, m_stackDock}, {300, 120}, Qt::Vertical);
    m_variablesDock->hide();
    m_stackDock->hide();
    enableWatchActions();

    // Opening a row asks for its children, which come back through setChildren(). Group rows carry
    // no expression and ask for nothing. m_filling keeps rows expanded by the pane itself from
    // counting as the student's.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        const QByteArray expression = item->data(0, expressionRole).toByteArray();
        if (expression.isEmpty() || m_filling)
            return;
        // Remembered by expression and not by row, since setVariables() makes new rows at each
        // filling; openRows() finds them again.
        m_open.insert(expression);
        if (m_shown.contains(expression))
            emit childrenWanted(m_shown.value(expression));
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (!m_filling)
            m_open.remove(item->data(0, expressionRole).toByteArray());
    });
    // setFrames() adds one line per frame in order, so the row number is the frame's level, 0 the
    // innermost.
    connect(m_stack, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        emit frameChosen(m_stack->row(item));
    });
}

// The key event is taken here whether or not a watch could be removed, so a plain Delete goes no
// further than the pane. With a modifier held it passes on to the usual handling.
bool VariablesPane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        if (QTreeWidgetItem *row = m_tree->currentItem())
            removeWatch(row);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void VariablesPane::show()
{
    m_variablesDock->show();
    m_stackDock->show();
}

// m_rows holds bare pointers to the tree's items, so it is emptied together with the tree. With
// m_stopValues empty too, the first stop of the next session has nothing to compare with and marks
// no row.
void VariablesPane::hide()
{
    m_variablesDock->hide();
    m_stackDock->hide();
    m_tree->clear();
    m_stack->clear();
    m_rows.clear();
    m_shown.clear();
    m_before.clear();
    m_stopValues.clear();
    m_open.clear();
    enableWatchActions();
}

bool VariablesPane::isShown() const
{
    return m_variablesDock->isVisible();
}

// The item is put in the tree by its constructor first: spanning and expanding are the view's
// settings and do nothing for an item outside it.
QTreeWidgetItem *VariablesPane::group(const QString &caption)
{
    auto *item = new QTreeWidgetItem(m_tree, {caption});
    QFont font = item->font(0);
    font.setBold(true);
    item->setFont(0, font);
    item->setFirstColumnSpanned(true);
    item->setExpanded(true);
    return item;
}

// Fills the tree from nothing. All old row pointers become invalid here, while m_open stays, so
// that openRows() can tell afterwards which children to ask for.
void VariablesPane::setVariables(const QList<DebugVariable> &variables, bool newStop)
{
    m_filling = true;
    // At a new stop the values of the last one become those to compare with. For another frame of
    // the same stop both tables stay as they are, so the next stop is still compared with this
    // stop's own frame.
    if (newStop)
        m_before = std::exchange(m_stopValues, {});
    m_marking = newStop;
    m_tree->clear();
    m_rows.clear();
    m_shown.clear();
    // A group is made when its first variable comes, so an empty one is never shown and the groups
    // stand in the order of the list.
    QTreeWidgetItem *watches = nullptr, *locals = nullptr, *globals = nullptr;
    int watchIndex = 0;
    for (const DebugVariable &variable : variables) {
        QTreeWidgetItem *parent = nullptr;
        switch (variable.scope) {
        case DebugVariable::Scope::Watch:
            parent = watches ? watches : (watches = group(QStringLiteral("Obserwowane")));
            break;
        case DebugVariable::Scope::Local:
            parent = locals ? locals : (locals = group(QStringLiteral("Lokalne")));
            break;
        case DebugVariable::Scope::Global:
        case DebugVariable::Scope::Member:
            parent = globals ? globals : (globals = group(QStringLiteral("Globalne")));
            break;
        }
        QTreeWidgetItem *row = addRow(parent, variable);
        // Counted over watches only, in the order of the list: this is the number that
        // watchRemoved gives out.
        if (variable.scope == DebugVariable::Scope::Watch)
            row->setData(0, watchRole, watchIndex++);
    }
    m_filling = false;
    enableWatchActions();
}

// The group is known by its first child being a watch, not by its caption. removeWatch() deletes a
// group left empty, so none is missed.
QTreeWidgetItem *VariablesPane::watchGroup() const
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (QTreeWidgetItem *group = m_tree->topLevelItem(i); group->childCount() > 0 && isWatch(group->child(0)))
            return group;
    return nullptr;
}

// A group row has no value for the role, and toInt() would turn that into 0, the place of a real
// watch; hence the test of validity.
bool VariablesPane::isWatch(const QTreeWidgetItem *row)
{
    const QVariant index = row->data(0, watchRole);
    return index.isValid() && index.toInt() >= 0;
}

// Must run before the rows are deleted, or the tables would keep pointers to them. One expression
// may have two rows, as a watch and as a local, and the table holds the one added last; the entry
// goes only if it is this very row's.
void VariablesPane::forgetRows(QTreeWidgetItem *row)
{
    for (int i = 0; i < row->childCount(); ++i)
        forgetRows(row->child(i));
    const QByteArray expression = row->data(0, expressionRole).toByteArray();
    if (m_rows.value(expression) == row) {
        m_rows.remove(expression);
        m_shown.remove(expression);
    }
}

void VariablesPane::removeWatch(QTreeWidgetItem *row)
{
    // A field or element of a watch stands for the watch.
    while (row->parent() && row->parent()->parent())
        row = row->parent();
    // The climb ends at a direct child of a group, or at once on a group itself, which is no
    // watch.
    if (!isWatch(row))
        return;
    const int index = row->data(0, watchRole).toInt();
    QTreeWidgetItem *group = row->parent();
    forgetRows(row);
    delete row;
    // The places after the removed one move down: taking 1 from 0, 1, 2 leaves 0 and the old 2 as
    // 1.
    for (int i = 0; i < group->childCount(); ++i)
        if (const int later = group->child(i)->data(0, watchRole).toInt(); later > index)
            group->child(i)->setData(0, watchRole, later - 1);
    if (group->childCount() == 0)
        delete group;
    enableWatchActions();
    // Sent last, when rows, numbers and actions already agree, so a receiver may refill the pane
    // at once.
    emit watchRemoved(index);
}

void VariablesPane::removeAllWatches()
{
    if (QTreeWidgetItem *group = watchGroup()) {
        forgetRows(group);
        delete group;
    }
    enableWatchActions();
    emit watchesRemoved();
}

// Climbs as removeWatch() does, so the action is enabled on a watch's field too.
void VariablesPane::enableWatchActions()
{
    QTreeWidgetItem *row = m_tree->currentItem();
    while (row && row->parent() && row->parent()->parent())
        row = row->parent();
    m_removeWatch->setEnabled(row && isWatch(row));
    m_removeAllWatches->setEnabled(watchGroup() != nullptr);
}

// The answer to childrenWanted may come after the tree was refilled; without a row for the
// expression it is dropped. Children already there are replaced, not added to.
void VariablesPane::setChildren(const QByteArray &parentExpression, const QList<DebugVariable> &children)
{
    QTreeWidgetItem *parent = m_rows.value(parentExpression);
    if (!parent)
        return;
    m_filling = true;
    qDeleteAll(parent->takeChildren());
    for (const DebugVariable &child : children)
        addRow(parent, child);
    // Done while m_filling is set: otherwise the expansion would emit childrenWanted again and ask
    // for the same children.
    parent->setExpanded(true);
    m_filling = false;
}

// m_open may hold expressions not in the tree now, so the shown ones are gone through. They come
// in the hash's order, not the tree's.
QList<DebugVariable> VariablesPane::openRows() const
{
    QList<DebugVariable> rows;
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it)
        if (m_open.contains(it.key()) && it.value().hasChildren())
            rows << it.value();
    return rows;
}

QTreeWidgetItem *VariablesPane::addRow(QTreeWidgetItem *parent, const DebugVariable &variable)
{
    auto *item = new QTreeWidgetItem(parent, {variable.name, variable.type, variable.value});
    item->setData(0, expressionRole, variable.expression);
    item->setData(0, watchRole, -1);
    for (int column = 0; column < 3; ++column)
        item->setToolTip(column, item->text(column));
    // An expression not seen at the stop before is not marked: "1" then "2" is a change, a first
    // "2" is none.
    const auto before = m_before.constFind(variable.expression);
    const bool changed = m_marking && before != m_before.constEnd() && *before != variable.value;
    item->setData(0, changedRole, changed);
    if (changed)
        for (int column = 0; column < 3; ++column)
            item->setForeground(column, changedColor);
    // The arrow is shown before any child exists, since the children are asked for only when the
    // row is opened.
    if (variable.hasChildren())
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    m_rows.insert(variable.expression, item);
    m_shown.insert(variable.expression, variable);
    // Children added later by setChildren() are recorded too while m_marking holds, so fields and
    // elements can be compared at the next stop.
    if (m_marking)
        m_stopValues.insert(variable.expression, variable.value);
    return item;
}

QTreeWidgetItem *VariablesPane::rowOf(const QByteArray &expression) const
{
    return m_rows.value(expression);
}

bool VariablesPane::isMarkedChanged(const QTreeWidgetItem *row)
{
    return row && row->data(0, changedRole).toBool();
}

// A chosen frame out of range leaves no line bold. Selecting the row here does not emit
// frameChosen, which follows itemClicked alone.
void VariablesPane::setFrames(const QStringList &frames, int chosen)
{
    m_stack->clear();
    m_stack->addItems(frames);
    if (chosen >= 0 && chosen < m_stack->count()) {
        m_stack->setCurrentRow(chosen);
        QFont font = m_stack->item(chosen)->font();
        font.setBold(true);
        m_stack->item(chosen)->setFont(font);
    }
}
