// SPDX-License-Identifier: GPL-3.0-or-later
// What GDB prints about a Free Pascal program, as the student reads it: values with strings and
// characters of code page 852 in their letters, types in Pascal's words, names as the source
// spells them.
#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>

// A value as GDB's Pascal mode prints it, e.g. 'Za'#190#162#136#134 or 190 #190 or
// (^SmallInt) 0x0. String literals (quoted runs and #n codes side by side) are read as code page
// 852 and given back as one literal, control characters kept as #n; a character is shown as its
// literal alone; a null pointer reads nil and any other pointer its address; GDB's
// "<repeats N times>" reads "(N razy)". Everything else stays as it is.
QString studentValueText(QByteArrayView gdbValue);
// Bytes of a string in code page 852 as one Pascal literal, control characters as #n: 'Za'#10.
QString pascalLiteralText(QByteArrayView bytes);

// A type as GDB's C mode writes it (its Pascal mode fails on some): "SmallInt [5]" is
// "array[1..5] of SmallInt" when the lowest index is 1, "SmallInt *" is "^SmallInt", an open
// array "SmallInt []" is "array of SmallInt", ShortString is string, C's own types of an
// expression have their Pascal names (int is LongInt), and a type GDB cannot name
// (a set without a name, a file) is named by the caller's fallback. lowestIndices gives the lowest
// index of each dimension, outermost first; missing ones count from 0.
QString pascalTypeName(QByteArrayView gdbType, const QList<qint64> &lowestIndices = {},
                       const QString &fallback = QString());

// A Free Pascal file variable (text, typed or untyped) from the bytes of its record, as GDB reads
// memory in hexadecimal: its name and how it is open, e.g. 'dane.txt' (otwarty do odczytu). The
// record is Free Pascal 3.2's on 64-bit Linux (the mode at byte 4, the name in UTF-16 from byte
// 112), the same for both kinds: GDB knows neither type.
QString fileValueText(QByteArrayView hexBytes);
// How many bytes of a file variable fileValueText reads.
constexpr int fileRecordBytes = 112 + 2 * 256;

// The spellings of a program's identifiers as its source first writes them, by their lower-case
// form: "suma" → "Suma" when the source declares Suma. Comments and strings are passed over.
class SourceSpellings {
public:
    SourceSpellings() = default;
    // The source in code page 1250 or UTF-8 (identifiers are ASCII either way).
    explicit SourceSpellings(QByteArrayView source);
    // The spelling of name, or name itself when the source does not write it.
    QString of(const QString &name) const;
    // Where the source first writes name, counted in identifiers; after all others when it does not.
    int firstPlace(const QString &name) const;
    bool isEmpty() const { return m_spellings.isEmpty(); }

private:
    struct Spelling {
        QString text;
        int place;
    };
    QHash<QString, Spelling> m_spellings;
};
