// SPDX-License-Identifier: GPL-3.0-or-later
// What the run terminal's wait mode tells Vornik about a run once the program is over: a small
// file in the work directory, since the terminal lives on its own.
#pragma once

#include "terminal/RuntimeError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

struct RunReport {
    // What the hold line and the output pane say of the end; empty when the program ended well or
    // of its own accord (Halt, Ctrl+C, a kill).
    QString sentence;
    std::optional<SourcePlace> place;

    bool operator==(const RunReport &) const = default;
};

// The report of a program that exited with exitCode after printing output (its end is enough):
// its runtime error's sentence and place when the output holds one of a known meaning.
RunReport exitReport(QByteArrayView output, int exitCode);
// The report of a program ended by the signal of that name ("SIGSEGV").
RunReport signalReport(QByteArrayView signalName);

// The report's file: UTF-8 lines "sentence=…", "file=…", "line=…" (the last two with a place).
QByteArray runReportText(const RunReport &report);
// The report that a file written by runReportText holds; lines it does not know are skipped, and
// a place needs both its file and a line above 0.
RunReport readRunReport(QByteArrayView text);

// The last bytes a program printed, as many as a runtime error's report and its backtrace take.
class OutputTail {
public:
    static constexpr qsizetype capacity = 64 * 1024;
    void append(QByteArrayView bytes);
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
