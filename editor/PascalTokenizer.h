// SPDX-License-Identifier: GPL-3.0-or-later
// Splits Pascal source into highlighter token classes, one line at a time.
#pragma once

#include <QByteArrayView>
#include <QList>

enum class PascalToken { Asm, Comment, Directive, Identifier, Key, Number, Float, Hex, Space, String, Char, Symbol };

constexpr int pascalTokenCount = int(PascalToken::Symbol) + 1;

// A comment or compiler directive left open at a line end.
enum class PascalOpenComment { None, Brace, Paren, BraceDirective, ParenDirective };

// What one line hands on to the next. It round-trips through an int so that the
// editor can keep it as the line's stored state.
struct PascalLineState {
    PascalOpenComment comment = PascalOpenComment::None;
    bool inAsm = false;      // inside asm ... end
    bool inProperty = false; // after `property`, before the `;` that ends the declaration
    int propertyDepth = 0;   // open ( and [ inside that declaration, 0 .. maxPropertyDepth

    static constexpr int maxPropertyDepth = 255;

    int toInt() const;
    static PascalLineState fromInt(int value);
    bool operator==(const PascalLineState &) const = default;
};

// Byte offsets within the line.
struct PascalTokenSpan {
    int start;
    int length;
    PascalToken kind;
    bool operator==(const PascalTokenSpan &) const = default;
};

// Tokenizes one line: its bytes without the line break, UTF-8 or code page 1250 (bytes
// 0x80 and above are never identifier letters; a run of them is one Symbol). `state` is the
// state at the line start and becomes the state at its end. The spans are contiguous and
// cover the whole line; reserved words are matched without regard to ASCII case.
QList<PascalTokenSpan> tokenizePascalLine(QByteArrayView line, PascalLineState &state);

// The class of the line break that ends a line whose end state is `state`: a comment,
// directive or asm block that goes on takes its line break with it.
PascalToken pascalLineBreakToken(const PascalLineState &state);
