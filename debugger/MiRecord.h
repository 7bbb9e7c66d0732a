// SPDX-License-Identifier: GPL-3.0-or-later
// GDB/MI output records as trees: one line of the debugger's machine interface read into a
// record, and a record printed back as such a line.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

struct MiResult;

// A value of a record: a c-string, a tuple {name=value,…} or a list [value,…] / [name=value,…].
// The children of a tuple and of a list of results carry names; those of a list of values do not.
struct MiValue {
    enum class Kind { String, Tuple, List };
    Kind kind = Kind::String;
    QByteArray text; // a String's bytes, its escapes undone
    std::vector<MiResult> children;

    // The first child of that name, or nullptr (also when this is no tuple or list).
    const MiValue *field(QByteArrayView name) const;
    // The text of the child of that name when it is a String, else an empty text.
    QByteArray string(QByteArrayView name) const;
    bool operator==(const MiValue &other) const;
};

struct MiResult {
    QByteArray name;
    MiValue value;
    bool operator==(const MiResult &other) const = default;
};

struct MiRecord {
    enum class Kind {
        Result,      // [token]^class,results: the answer to a command
        ExecAsync,   // [token]*class,results: the program ran, stopped, ended
        StatusAsync, // [token]+class,results
        NotifyAsync, // [token]=class,results: breakpoints, threads, libraries changed
        Console,     // ~"text": what the console would print
        Target,      // @"text": the program's own output, when it has no terminal of its own
        Log,         // &"text": the debugger's own messages
        Prompt,      // (gdb): the end of one answer
    };
    Kind kind = Kind::Prompt;
    // The command's token, echoed; only result and async records carry one.
    std::optional<quint64> token;
    QByteArray className; // done, running, connected, error, exit; stopped, running, …
    MiValue results;      // a tuple of the record's results
    QByteArray text;      // a stream record's bytes, its escapes undone

    bool operator==(const MiRecord &other) const = default;
};

// One line without its line break (carriage returns at its end are dropped). Nothing when the line is no record of
// the grammar: the debugger and the libraries it loads may print other lines. Never throws; very
// deep nesting is refused rather than followed.
std::optional<MiRecord> parseMiRecord(QByteArrayView line);

// The record as one line of the grammar, without its line break, that parseMiRecord reads back
// into an equal record.
QByteArray printMiRecord(const MiRecord &record);

// A text as a c-string, quotes included: for command arguments as well.
QByteArray miQuoted(QByteArrayView text);
