// SPDX-License-Identifier: GPL-3.0-or-later
// The Pascal tokenizer on any text: the spans tile every line, each line's end state survives
// its trip through the stored int, and styling resumed at any line gives what styling the whole
// text gave.
#include "editor/PascalTokenizer.h"

#include "fuzz/FuzzSupport.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace {

using Fuzz::require;

struct StyledLine {
    QList<PascalTokenSpan> spans;
    PascalLineState end;
};

StyledLine styleLine(QByteArrayView line, PascalLineState state)
{
    StyledLine styled{tokenizePascalLine(line, state), state};
    int next = 0;
    for (const PascalTokenSpan &span : styled.spans) {
        require(span.start == next && span.length > 0);
        require(int(span.kind) >= 0 && int(span.kind) < pascalTokenCount);
        next += span.length;
    }
    require(next == line.size());
    require(state.propertyDepth >= 0 && state.propertyDepth <= PascalLineState::maxPropertyDepth);
    require(PascalLineState::fromInt(state.toInt()) == state);
    return styled;
}

// Lines end at LF, CR LF or a lone CR, as in the editor.
QList<QByteArrayView> splitLines(QByteArrayView text)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.append(text.sliced(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.sliced(start));
    return lines;
}

QList<StyledLine> styleText(const QList<QByteArrayView> &lines)
{
    QList<StyledLine> styled;
    PascalLineState state;
    for (const QByteArrayView line : lines) {
        styled.append(styleLine(line, state));
        state = styled.last().end;
    }
    return styled;
}

bool operator==(const StyledLine &a, const StyledLine &b)
{
    return a.spans == b.spans && a.end == b.end;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArrayView> lines = splitLines(text);
    const QList<StyledLine> whole = styleText(lines);

    // Each line restyled alone from the state stored for the line before it.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const PascalLineState start = i > 0 ? PascalLineState::fromInt(whole.at(i - 1).end.toInt()) : PascalLineState();
        require(styleLine(lines.at(i), start) == whole.at(i));
    }

    return 0;
}
