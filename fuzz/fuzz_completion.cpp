// SPDX-License-Identifier: GPL-3.0-or-later
// Completion on any line and list file: the entries give the file back, the typed word and the
// replaced range stay within the line and stop at word breaks, and the shown entries are exactly
// those the prefix rule admits, in file order.
#include "editor/CompletionList.h"

#include "fuzz/FuzzSupport.h"

#include <cstdint>

namespace {

using Fuzz::require;

// The cast to uchar matters: where char is signed, a byte from 0x80 up would be negative and pass
// as a break.
bool isBreak(char c)
{
    return uchar(c) <= 32 || QByteArrayView("()[]. ").contains(c);
}

// ASCII letters only; bytes of other letters must match exactly.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

// The size test keeps entry[i] in range; an empty word admits every entry.
bool startsWithWord(QByteArrayView entry, QByteArrayView word)
{
    if (entry.size() < word.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i)
        if (lower(entry[i]) != lower(word[i]))
            return false;
    return true;
}

bool noBreakIn(QByteArrayView line, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i)
        if (isBreak(line[i]))
            return false;
    return true;
}

void checkEntries(QByteArrayView file, const QList<QByteArray> &entries)
{
    QByteArray text = file.first(file.indexOf('\0') < 0 ? file.size() : file.indexOf('\0')).toByteArray();
    // CR LF goes first, or each pair would turn into two breaks.
    text.replace("\r\n", "\n").replace('\r', '\n');
    for (const QByteArray &entry : entries)
        require(!entry.contains('\r') && !entry.contains('\n') && !entry.contains('\0'));
    // The comparison below can't tell no entries from one empty entry: for the text "\n" both join
    // to "\n".
    require(entries.isEmpty() == text.isEmpty());
    const QByteArray joined = QList<QByteArray>(entries).join('\n') + (text.endsWith('\n') ? "\n" : "");
    require(joined == text);
}

void checkShown(const QList<QByteArray> &entries, QByteArrayView word)
{
    const QList<QByteArray> shown = Completion::shownEntries(entries, word);
    qsizetype next = 0;
    for (const QByteArray &entry : entries) {
        const bool matches = startsWithWord(entry, word);
        require(Completion::entryMatches(entry, word) == matches);
        // Each admitted entry must be the next one shown, so a missing or reordered entry stops
        // here, and an extra one at the final count.
        if (matches)
            require(next < shown.size() && shown[next++] == entry);
    }
    require(next == shown.size());
}

void checkRange(QByteArrayView line, qsizetype wordStart, qsizetype caret, Completion::InsertKey key, char character)
{
    const Completion::Range range = Completion::replacedRange(line, wordStart, caret, key, character);
    require(range.start == wordStart && range.end >= caret);
    // A token-ending character other than a space replaces only up to the caret, leaving the rest
    // of the word.
    if (key == Completion::InsertKey::EndOfToken && character != ' ') {
        require(range.end == caret);
        return;
    }
    // Returning here also keeps line[range.end] below within the line.
    if (caret >= line.size()) {
        require(range.end == caret);
        return;
    }
    require(range.end <= line.size() && noBreakIn(line, caret, range.end));
    // The range runs to the first break and no less: in "foo.bar" with the caret at 1, the end
    // must be 3.
    require(range.end == line.size() || isBreak(line[range.end]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::Input input(data, size);
    const std::uint8_t caretByte = input.byte();
    // One byte gives the length, so the line holds at most 255 bytes, fewer if the input ends
    // first.
    const QByteArrayView line = input.take(input.byte());
    const QByteArrayView file = input.rest();

    // Runs once per process; after it, isBreak can stand for the program's own rule in the range
    // checks.
    static const bool breaksAgree = [] {
        for (int byte = 0; byte < 256; ++byte)
            require(Completion::breaksWord(char(byte)) == isBreak(char(byte)));
        return true;
    }();
    require(breaksAgree);

    const QList<QByteArray> entries = Completion::entriesOfFile(file);
    checkEntries(file, entries);

    // The caret may stand beyond the end of the line.
    const qsizetype caret = caretByte % (line.size() + 3);
    // For a 5-byte line the caret is 0 to 7; at 6 or 7 the word must start at the caret itself.
    const qsizetype wordStart = Completion::typedWordStart(line, caret);
    if (caret > line.size()) {
        require(wordStart == caret);
    } else {
        require(wordStart >= 0 && wordStart <= caret && noBreakIn(line, wordStart, caret));
        require(wordStart == 0 || isBreak(line[wordStart - 1]));
    }
    // Beyond the line's end there is nothing to slice, so the word is empty.
    const QByteArrayView word = caret > line.size() ? QByteArrayView() : line.sliced(wordStart, caret - wordStart);
    checkShown(entries, word);
    checkShown(entries, QByteArrayView());

    checkRange(line, wordStart, caret, Completion::InsertKey::TabOrEnter, 0);
    for (const char character : Completion::endOfTokenChars)
        checkRange(line, wordStart, caret, Completion::InsertKey::EndOfToken, character);
    return 0;
}
