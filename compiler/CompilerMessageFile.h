// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's Polish message file for the compiler, made from the English one and Free Pascal's
// Polish translation.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// A message file (-Fr) holding every message of `english` (the compiler's own errore.msg) in its
// order: our own Polish text from `ours` (Vornik's files, UTF-8, the same format) where it has the
// message with the same $1 … $9 arguments, else the Polish text of `polish852` (errorpl.msg, code
// page 852) where that translation has it so, the English text otherwise. The translation is older
// than the compiler: it lacks messages, some of its messages carry other arguments (which would
// show the wrong values), and some have another type, so the type is always the English one (an
// error taken as a warning would let a wrong program compile). Multi-line entries (the help pages)
// stay English. The result is UTF-8 and names
// no code page, so that the compiler prints its bytes as they are, whatever the locale.
QByteArray polishMessageFile(QByteArrayView english, QByteArrayView polish852, QByteArrayView ours = {});
