// SPDX-License-Identifier: GPL-3.0-or-later
// A text read as an integer, by the usual conversion's rules (the number fields of a compiler
// message).
#pragma once

#include <QString>

#include <optional>

// The usual text-to-integer conversion: optional leading blanks, an optional sign, then decimal
// digits, or hexadecimal digits after "$" or "0x", and nothing behind them. Anything else, the
// empty text and a value beyond 32 bits included, is no integer: nothing here.
std::optional<int> integerValue(const QString &text);

// integerValue, where a text that is no integer throws Error "'<text>' is not a valid integer
// value".
int textToInteger(const QString &text);
