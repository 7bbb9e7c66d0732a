// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditorWidget.h"

#include <QAccessibleWidget>
#include <QEvent>

namespace {

constexpr unsigned long allNotifications = QsciScintillaBase::SC_MODEVENTMASKALL;
// Only what comes before a change: it carries no position that anything counts characters to.
// A notification is sent when any of its type's bits is in the mask, so the bits that say who
// made a change (user, undo, redo) stay out as well.
constexpr unsigned long notificationsBeforeChanges =
    QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE;

// Asked before QScintilla's own factory, since Qt tries the most derived class first.
QAccessibleInterface *plainWhileUnheard(const QString &, QObject *object)
{
    auto *widget = qobject_cast<EditorWidget *>(object);
    if (!widget || widget->accessibilityListened())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::EditableText);
}

} // namespace

EditorWidget::EditorWidget(QWidget *parent) : QsciScintilla(parent), m_listened(QAccessible::isActive())
{
    QAccessible::installFactory(plainWhileUnheard);
    QAccessible::installActivationObserver(this);
    SendScintilla(SCI_SETMODEVENTMASK, m_listened ? allNotifications : notificationsBeforeChanges);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, [this](int, int type) { noteChange(type); });
}

EditorWidget::~EditorWidget()
{
    QAccessible::removeActivationObserver(this);
}

void EditorWidget::accessibilityActiveChanged(bool active)
{
    if (active != m_listened)
        followAccessibility(active);
}

void EditorWidget::followAccessibility(bool listened)
{
    tellChanges();
    m_listened = listened;
    SendScintilla(SCI_SETMODEVENTMASK, listened ? allNotifications : notificationsBeforeChanges);
    // The accessible object made for the other state goes; the next query makes the right one.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(this))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void EditorWidget::noteChange(int modificationType)
{
    if (!(modificationType & notificationsBeforeChanges))
        return;
    m_changed = true;
    if (!std::exchange(m_tellingPosted, true)) {
        QMetaObject::invokeMethod(this, [this] {
            m_tellingPosted = false;
            tellChanges();
        }, Qt::QueuedConnection);
    }
}

void EditorWidget::tellChanges()
{
    if (!std::exchange(m_changed, false))
        return;
    const long lines = SendScintilla(SCI_GETLINECOUNT);
    emit changed();
    if (std::exchange(m_lineCount, lines) != lines)
        emit lineCountChanged();
}

bool EditorWidget::event(QEvent *event)
{
    // This event may delete the widget.
    if (event->type() == QEvent::DeferredDelete)
        return QsciScintilla::event(event);
    const bool handled = QsciScintilla::event(event);
    tellChanges();
    return handled;
}

bool EditorWidget::viewportEvent(QEvent *event)
{
    const bool handled = QsciScintilla::viewportEvent(event);
    tellChanges();
    return handled;
}
