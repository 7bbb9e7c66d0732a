// SPDX-License-Identifier: GPL-3.0-or-later
// What the head of a Pascal source says about it: whether it is a unit, and which units a program
// uses. Read from the first tokens alone, past blanks, comments and directives.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

// The name a unit gives itself when the source's first token is `unit` (any letter case):
// "mojmodul", "Moje.Narzedzia"; empty when the header names none ("unit;"). Nothing for any other
// source: a program, with or without its `program` header.
std::optional<QByteArray> unitNameOf(QByteArrayView source);

// The units that a program's `uses` clause names, as written ("Crt", "mojmodul"), after the
// optional `program` header; a name given a file (`mojmodul in 'lib/mojmodul.pas'`) counts by its
// name. Empty for a unit and for a program without the clause.
QList<QByteArray> usedUnitsOf(QByteArrayView source);

// The file the compiler accepts a unit of that name from: the name in lower case with ".pas", the
// spelling Free Pascal looks for first and writes its compiled unit by.
QByteArray unitSourceFileName(const QByteArray &unitName);
