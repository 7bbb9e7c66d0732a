// SPDX-License-Identifier: GPL-3.0-or-later
#include "debugger/VariablesPane.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QListWidget>
#include <QMainWindow>
#include <QTreeWidget>

namespace {

constexpr int expressionRole = Qt::UserRole;
constexpr int changedRole = Qt::UserRole + 1;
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
    m_tree->setFocusPolicy(Qt::NoFocus);
    m_variablesDock = new QDockWidget(QStringLiteral("Zmienne"), &window);
    m_variablesDock->setObjectName(QStringLiteral("Zmienne"));
    m_variablesDock->setWidget(m_tree);
    m_variablesDock->setFeatures(QDockWidget::DockWidgetMovable);

    m_stack = new QListWidget;
    m_stack->setObjectName(QStringLiteral("callStack"));
    m_stack->setFocusPolicy(Qt::NoFocus);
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

    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        const QByteArray expression = item->data(0, expressionRole).toByteArray();
        if (expression.isEmpty() || m_filling)
            return;
        m_open.insert(expression);
        if (m_shown.contains(expression))
            emit childrenWanted(m_shown.value(expression));
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (!m_filling)
            m_open.remove(item->data(0, expressionRole).toByteArray());
    });
    connect(m_stack, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        emit frameChosen(m_stack->row(item));
    });
}

void VariablesPane::show()
{
    m_variablesDock->show();
    m_stackDock->show();
}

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
}

bool VariablesPane::isShown() const
{
    return m_variablesDock->isVisible();
}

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

void VariablesPane::setVariables(const QList<DebugVariable> &variables, bool newStop)
{
    m_filling = true;
    if (newStop)
        m_before = std::exchange(m_stopValues, {});
    m_marking = newStop;
    m_tree->clear();
    m_rows.clear();
    m_shown.clear();
    QTreeWidgetItem *watches = nullptr, *locals = nullptr, *globals = nullptr;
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
        addRow(parent, variable);
    }
    m_filling = false;
}

void VariablesPane::setChildren(const QByteArray &parentExpression, const QList<DebugVariable> &children)
{
    QTreeWidgetItem *parent = m_rows.value(parentExpression);
    if (!parent)
        return;
    m_filling = true;
    qDeleteAll(parent->takeChildren());
    for (const DebugVariable &child : children)
        addRow(parent, child);
    parent->setExpanded(true);
    m_filling = false;
}

QList<DebugVariable> VariablesPane::openRows() const
{
    QList<DebugVariable> rows;
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it)
        if (m_open.contains(it.key()) && !it.value().children.isEmpty())
            rows << it.value();
    return rows;
}

QTreeWidgetItem *VariablesPane::addRow(QTreeWidgetItem *parent, const DebugVariable &variable)
{
    auto *item = new QTreeWidgetItem(parent, {variable.name, variable.type, variable.value});
    item->setData(0, expressionRole, variable.expression);
    item->setToolTip(2, variable.value);
    const auto before = m_before.constFind(variable.expression);
    const bool changed = m_marking && before != m_before.constEnd() && *before != variable.value;
    item->setData(0, changedRole, changed);
    if (changed)
        for (int column = 0; column < 3; ++column)
            item->setForeground(column, changedColor);
    if (!variable.children.isEmpty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    m_rows.insert(variable.expression, item);
    m_shown.insert(variable.expression, variable);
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
