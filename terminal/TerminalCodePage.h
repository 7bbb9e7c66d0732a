// SPDX-License-Identifier: GPL-3.0-or-later
// Between a program that reads and writes code page 852 and a terminal that speaks UTF-8.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The program's bytes as the terminal shows them: every byte stands alone, so a text may be cut
// anywhere. Bytes below 0x80 (controls and escape sequences included) stay as they are.
QByteArray dos852ToUtf8(QByteArrayView bytes);

// What the terminal sends, as the program reads it, one chunk at a time: a UTF-8 sequence that a
// chunk leaves unfinished is kept until the next chunk completes it. A character that code page
// 852 lacks, and a malformed sequence, each become "?"; bytes below 0x80 stay as they are.
class Utf8ToDos852 {
public:
    QByteArray convert(QByteArrayView chunk);

private:
    // The unfinished sequence the last chunk ended with. Kept here rather than in a
    // QStringDecoder's state, which drops the byte after a sequence that the next chunk breaks off.
    QByteArray m_pending;
};
