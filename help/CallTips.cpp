// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/CallTips.h"

#include "editor/Editor.h"

#include <Qsci/qsciscintilla.h>

namespace {

long send(QsciScintilla *sci, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return sci->SendScintilla(message, wParam, lParam);
}

// A call is looked for from this many lines above the caret's: statements that long are rare.
constexpr long linesLookedBack = 20;

qsizetype utf8Length(QStringView text)
{
    return text.toUtf8().size();
}

} // namespace

CallTips::CallTips(Editor &edit, Lookup lookup) : QObject(&edit), m_edit(edit), m_lookup(std::move(lookup))
{
    connect(edit.widget(), &QsciScintillaBase::SCN_CHARADDED, this, &CallTips::characterTyped);
    connect(edit.widget(), &QsciScintillaBase::SCN_UPDATEUI, this, &CallTips::caretMoved);
    connect(&edit, &Editor::cleared, this, &CallTips::cancel);
}

void CallTips::setEnabled(bool on)
{
    m_enabled = on;
    if (!on)
        cancel();
}

bool CallTips::isShown() const
{
    return send(m_edit.widget(), QsciScintillaBase::SCI_CALLTIPACTIVE) != 0;
}

void CallTips::characterTyped(int character)
{
    if (!m_enabled)
        return;
    if (character == '(')
        m_following = true;
    if (m_following)
        follow();
}

void CallTips::caretMoved(int updated)
{
    if (m_following && (updated & (QsciScintillaBase::SC_UPDATE_SELECTION | QsciScintillaBase::SC_UPDATE_CONTENT)))
        follow();
}

void CallTips::follow()
{
    QsciScintilla *sci = m_edit.widget();
    // Escape, or the widget itself, took the tip away.
    if (m_tipPosition >= 0 && !isShown()) {
        cancel();
        return;
    }
    const long caret = send(sci, QsciScintillaBase::SCI_GETCURRENTPOS);
    const long line = send(sci, QsciScintillaBase::SCI_LINEFROMPOSITION, caret);
    const long from = send(sci, QsciScintillaBase::SCI_POSITIONFROMLINE, std::max(0L, line - linesLookedBack));
    const auto *bytes = reinterpret_cast<const char *>(send(sci, QsciScintillaBase::SCI_GETRANGEPOINTER, from, caret - from));
    const QString text = QString::fromUtf8(bytes, caret - from);
    const std::optional<OpenCall> call = innermostOpenCall(text);
    if (!call) {
        cancel();
        return;
    }
    const Routine routine = m_lookup(call->routine);
    const CallSignature *signature = signatureForArgument(routine.signatures, call->argument);
    if (!signature) {
        // A call of a routine without an entry, inside which another call may be typed yet.
        send(sci, QsciScintillaBase::SCI_CALLTIPCANCEL);
        m_tipPosition = -1;
        m_text.clear();
        return;
    }
    const long position = from + long(utf8Length(QStringView(text).left(call->bracket - call->routine.size())));
    const std::optional<CallSignature::Range> parameter = signature->parameterRange(call->argument);
    QString tip = signature->text;
    if (parameter) {
        // Past the parameters, the last one takes every argument (parameterRange).
        const QString name = signature->names.value(std::min<qsizetype>(call->argument, signature->names.size() - 1));
        if (const QString note = routine.notes.value(name.toLower()); !note.isEmpty())
            tip += QLatin1Char('\n') + name + QStringLiteral(" – ") + note;
    }
    if (position != m_tipPosition || tip != m_text || !isShown()) {
        m_tipPosition = position;
        m_text = tip;
        sci->SendScintilla(QsciScintillaBase::SCI_CALLTIPSHOW, static_cast<unsigned long>(position),
                           m_text.toUtf8().constData());
        // The widget takes the tip away when BackSpace goes before this: the call's bracket, not
        // the caret of the moment the tip changed.
        send(sci, QsciScintillaBase::SCI_CALLTIPSETPOSSTART,
             static_cast<unsigned long>(from + long(utf8Length(QStringView(text).left(call->bracket + 1)))));
    }
    m_highlight = parameter.value_or(CallSignature::Range{});
    const long start = long(utf8Length(QStringView(m_text).left(m_highlight.start)));
    const long end = long(utf8Length(QStringView(m_text).left(m_highlight.end)));
    send(sci, QsciScintillaBase::SCI_CALLTIPSETHLT, static_cast<unsigned long>(start), end);
}

void CallTips::cancel()
{
    m_following = false;
    m_tipPosition = -1;
    m_text.clear();
    m_highlight = {};
    send(m_edit.widget(), QsciScintillaBase::SCI_CALLTIPCANCEL);
}
