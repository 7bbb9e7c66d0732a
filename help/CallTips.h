// SPDX-License-Identifier: GPL-3.0-or-later
// Call tips while typing: after "(" following a routine that has a declaration, the widget's call
// tip shows its parameters, the one being typed highlighted, and under them that parameter's note
// in Polish; ")" closing the call or Escape closes it. On as it starts.
#pragma once

#include "help/CallSignature.h"

#include <QObject>

#include <functional>

class Editor;

class CallTips : public QObject {
    Q_OBJECT
public:
    // A routine's declarations and its parameters' notes (parameterNotes).
    struct Routine {
        QList<CallSignature> signatures;
        QHash<QString, QString> notes;
    };
    // The routine by its name as typed; no declarations for a word without an entry.
    using Lookup = std::function<Routine(const QString &name)>;
    CallTips(Editor &edit, Lookup lookup);

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    // Whether a tip is up, its text (the declaration, then the parameter's note) and its
    // highlighted part (UTF-16 positions in the text).
    bool isShown() const;
    QString shownText() const { return m_text; }
    CallSignature::Range highlighted() const { return m_highlight; }

private:
    void characterTyped(int character);
    void caretMoved(int updated);
    void follow();
    void cancel();

    Editor &m_edit;
    Lookup m_lookup;
    bool m_enabled = true;
    // Between a "(" typed and the tip's end: the calls around the caret are followed.
    bool m_following = false;
    long m_tipPosition = -1;
    QString m_text;
    CallSignature::Range m_highlight;
};
