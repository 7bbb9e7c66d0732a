// Pascal token classes (the tokenizer itself is being written).
#pragma once

enum class PascalToken { Asm, Comment, Directive, Identifier, Key, Number, Float, Hex, Space, String, Char, Symbol };
