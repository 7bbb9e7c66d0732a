// SPDX-License-Identifier: GPL-3.0-or-later
// The panes of a debugging session beside the editor: "Zmienne" (the watches, the routine's
// parameters and locals, the globals, each with its type and value, records and arrays to open,
// values changed since the last stop in another colour) and "Stos wywołań" (the routines with
// their lines; a click picks the frame whose variables are shown).
#pragma once

#include "debugger/FrameVariables.h"

#include <QHash>
#include <QObject>
#include <QSet>

class QAction;
class QDockWidget;
class QListWidget;
class QMainWindow;
class QTreeWidget;
class QTreeWidgetItem;

class VariablesPane : public QObject {
    Q_OBJECT
public:
    explicit VariablesPane(QMainWindow &window);

    void show();
    // Hidden and emptied; the values of the last stop are forgotten.
    void hide();
    bool isShown() const;

    // The variables of a new stop, where each value that differs from the stop before is marked
    // changed; or (newStop false) those of another frame of the same stop, marked nowhere.
    void setVariables(const QList<DebugVariable> &variables, bool newStop);
    // The fields or elements of the row of parentExpression, when it is still shown.
    void setChildren(const QByteArray &parentExpression, const QList<DebugVariable> &children);
    // The rows opened by the student that are shown now: their children are to be read again.
    QList<DebugVariable> openRows() const;

    // One line per frame, the innermost first; the chosen one is marked.
    void setFrames(const QStringList &frames, int chosen);

    QTreeWidget *tree() const { return m_tree; }
    QListWidget *stack() const { return m_stack; }
    // A row's text in its three columns ("name", "type", "value") and whether it shows as changed,
    // by expression, for the tests and the screen reader alike.
    QTreeWidgetItem *rowOf(const QByteArray &expression) const;
    static bool isMarkedChanged(const QTreeWidgetItem *row);

    // The watch of the row (or of the watch it belongs to) leaves the pane; watchRemoved says
    // which. Rows of other kinds stay.
    void removeWatch(QTreeWidgetItem *row);
    // Every watch leaves the pane; watchesRemoved says it.
    void removeAllWatches();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void childrenWanted(const DebugVariable &parent);
    void frameChosen(int level);
    // The watch at that place of the list shown (0 the first) was removed by the student.
    void watchRemoved(int index);
    void watchesRemoved();

private:
    QTreeWidgetItem *addRow(QTreeWidgetItem *parent, const DebugVariable &variable);
    QTreeWidgetItem *group(const QString &caption);
    QTreeWidgetItem *watchGroup() const;
    static bool isWatch(const QTreeWidgetItem *row);
    void forgetRows(QTreeWidgetItem *row);
    void enableWatchActions();

    QDockWidget *m_variablesDock;
    QDockWidget *m_stackDock;
    QTreeWidget *m_tree;
    QListWidget *m_stack;
    QAction *m_removeWatch;
    QAction *m_removeAllWatches;
    QHash<QByteArray, QTreeWidgetItem *> m_rows;
    QHash<QByteArray, DebugVariable> m_shown;
    // The values of the stop before, by expression.
    QHash<QByteArray, QString> m_before;
    // The values of this stop's own frame, by expression.
    QHash<QByteArray, QString> m_stopValues;
    bool m_marking = false;
    QSet<QByteArray> m_open;
    bool m_filling = false;
};
