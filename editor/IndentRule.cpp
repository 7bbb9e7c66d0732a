// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/IndentRule.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {

std::string lowered(QByteArrayView word)
{
    std::string result(word.begin(), word.end());
    for (char &c : result)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return result;
}

bool isCode(const PascalTokenSpan &span)
{
    return span.kind != PascalToken::Space && span.kind != PascalToken::Comment && span.kind != PascalToken::Directive;
}

} // namespace

bool opensIndentedPart(const IndentedLine &line)
{
    static constexpr auto deeperAfter = std::to_array<std::string_view>(
        {"begin", "then", "do", "else", "repeat", "of", "var", "const", "type", "record"});
    PascalLineState state = line.state;
    const QList<PascalTokenSpan> spans = tokenizePascalLine(line.text, state);
    const auto last = std::find_if(spans.rbegin(), spans.rend(), isCode);
    return last != spans.rend() && last->kind == PascalToken::Key
        && std::ranges::find(deeperAfter, lowered(line.text.sliced(last->start, last->length))) != deeperAfter.end();
}

int indentAfterLine(const IndentedLine &line)
{
    return opensIndentedPart(line) ? line.indent + indentStep : line.indent;
}

bool closingWordAt(const IndentedLine &line, int caret)
{
    PascalLineState state = line.state;
    const QList<PascalTokenSpan> spans = tokenizePascalLine(line.text, state);
    const auto first = std::find_if(spans.begin(), spans.end(), [](const PascalTokenSpan &span) {
        return span.kind != PascalToken::Space;
    });
    if (first == spans.end() || first->kind != PascalToken::Key || first->start + first->length != caret)
        return false;
    const std::string word = lowered(line.text.sliced(first->start, first->length));
    return word == "end" || word == "until";
}

std::optional<int> indentOfClosingWord(const IndentedLine &line, std::optional<int> openerIndent,
                                       const std::optional<IndentedLine> &above)
{
    int wanted = 0;
    if (openerIndent)
        wanted = *openerIndent;
    else if (above)
        wanted = opensIndentedPart(*above) ? above->indent : std::max(0, above->indent - indentStep);
    if (wanted >= line.indent)
        return std::nullopt;
    return wanted;
}
