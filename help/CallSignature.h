// SPDX-License-Identifier: GPL-3.0-or-later
// What a call tip shows while a routine's arguments are typed: the declaration's parameters, and
// which of them the caret stands in.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// One declaration line as the tip shows it, and where each parameter stands in it.
struct CallSignature {
    struct Range {
        qsizetype start = 0; // UTF-16 positions in text, the end past the last character
        qsizetype end = 0;
    };
    QString text;             // "function Copy(S: string; Index: Integer; Count: Integer): string;"
    QList<Range> parameters;  // one a name: "a, b: Integer" gives the ranges of "a" and of "b"
    QStringList names;        // the parameters' names, as written
    bool lastTakesMore = false; // "Args: ..." takes every argument from its own on

    // The range of the argument by its 0-based number; nothing past the parameters.
    std::optional<Range> parameterRange(int argument) const;
};

// The declarations of a "Deklaracja" code block that take parameters, each line "procedure …(…)"
// or "function …(…)"; other lines (types, constants) give none.
QList<CallSignature> callSignatures(const QString &declarationBlock);

// The notes of a "Parametry" section by parameter name in lower case: "- `X`, `Y` – położenie
// punktu." gives both names that note, its backticks dropped.
QHash<QString, QString> parameterNotes(const QString &parametersSection);

// Of several declarations, the one to show for the argument typed: the first with a parameter
// for it, else the first.
const CallSignature *signatureForArgument(const QList<CallSignature> &signatures, int argument);

// The innermost call left open at the end of `text` (which should begin outside any string or
// comment, e.g. at a line's start): the position of its "(" in text, the routine's name before it
// and the 0-based number of the argument being typed (commas counted at the bracket's depth).
// Strings and comments are skipped; nothing when every bracket is closed.
struct OpenCall {
    qsizetype bracket = 0;
    QString routine;
    int argument = 0;
};
std::optional<OpenCall> innermostOpenCall(QStringView text);
