// SPDX-License-Identifier: GPL-3.0-or-later
// Every question and dialog the main window puts to the user goes through this interface,
// so that tests can answer them.
#pragma once

#include "base/Colors.h"

#include <QString>
#include <QStringList>

#include <optional>

class QFont;

class Prompts {
public:
    virtual ~Prompts() = default;

    // The error box: the text under the caption "Vornik", error icon, one OK button.
    virtual void showError(const QString &text) = 0;

    // The open dialog `open`: existing files, several at once, in the dialog's order; empty when
    // cancelled. It starts in the folder it kept from its previous use.
    virtual QStringList openFiles() = 0;
    // The save dialog `save`: the chosen path (".pas" added to a name without an extension, an
    // existing file confirmed first), or empty when cancelled. It keeps its folder too.
    virtual QString saveFile() = 0;

    // NoForAll: no for this question and for every one that would follow it.
    enum class Answer { Yes, No, Cancel, NoForAll };
    // The information sound, then the text under the caption "Vornik" with the question
    // icon and Yes, No and Cancel; closing the box counts as Cancel.
    virtual Answer askYesNoCancel(const QString &text) = 0;
    // The same with a fourth button after No, "Nie dla wszystkich", for the first of several
    // questions of one kind.
    virtual Answer askYesNoForAllCancel(const QString &text) = 0;
    // The text under the caption "Vornik" with the question icon and Yes and No; closing the box
    // counts as No. Returns whether the answer was Yes.
    virtual bool askYesNo(const QString &text) = 0;

    // The font dialog on `font` and `color`: true with both changed to the choice when it is
    // confirmed, false with both as they were when it is cancelled.
    virtual bool chooseFont(QFont &font, TColor &color) = 0;
    // "Przejdź do wiersza": a line number from 1 to `lineCount`, offered first as `currentLine`;
    // none when cancelled.
    virtual std::optional<int> askLineNumber(int currentLine, int lineCount) = 0;
    // "Obserwuj wyrażenie": an expression to watch, offered first as `initial`; none when
    // cancelled or left empty.
    virtual std::optional<QString> askWatchExpression(const QString &initial)
    {
        Q_UNUSED(initial);
        return std::nullopt;
    }
};
