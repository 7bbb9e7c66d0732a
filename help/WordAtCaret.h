// SPDX-License-Identifier: GPL-3.0-or-later
// The word that F1 explains: the identifier at the caret, or the directive the caret stands in.
#pragma once

#include <QString>

// `column` is the caret's 0-based place in the line (it may lie past the end). The identifier
// the caret stands in or just after ("Writ|eLn", "WriteLn|"); inside "{$R+}" or "{$mode objfpc}"
// the directive from its brace on ("{$R+}", "{$mode"). Empty where the caret touches no word.
QString wordAtCaret(const QString &line, qsizetype column);
