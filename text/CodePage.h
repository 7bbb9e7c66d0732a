// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion of whole texts between the disk code page (852) and the editor code page (1250).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

enum class CodePage { Dos852, Windows1250 };

// Returns text with every byte converted from one code page to the other: a byte below 0x80
// stays, any other byte becomes the first byte of `to` (from 0x80 up) holding the same
// character, or "_" when `to` has none. The result is as long as the text; NUL bytes pass
// through. The same code page on both sides returns the text unchanged.
QByteArray ConvertCodePage(const QByteArray &text, CodePage from, CodePage to);

// The forms of the conversion: ConvertCodePage uses the fastest this processor runs; all give
// the same bytes. The list holds Portable first and the fastest last.
enum class ByteMapKernel { Portable, Avx2, Avx512 };
QList<ByteMapKernel> availableByteMapKernels();
QByteArray ConvertCodePageWith(ByteMapKernel kernel, const QByteArray &text, CodePage from, CodePage to);

// The character the editor shows for a byte of code page 1250. The five bytes that code page
// leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98) give U+0081 … U+0098, so that every byte
// value survives a trip through Unicode.
char16_t windows1250ToUnicode(uchar byte);

// The byte of code page 1250 for a character, the reverse of windows1250ToUnicode;
// "_" (0x5F) for a character that code page lacks.
uchar unicodeToWindows1250(char32_t character);

// The character of a byte of code page 852; a byte below 0x80 is its ASCII character (the
// controls stay controls).
char16_t dos852ToUnicode(uchar byte);

// The byte of code page 852 for a character, the reverse of dos852ToUnicode; nothing when that
// code page lacks the character.
std::optional<uchar> unicodeToDos852(char32_t character);

// The character of a byte of either code page (dos852ToUnicode or windows1250ToUnicode).
char16_t codePageToUnicode(uchar byte, CodePage page);

// The byte of the code page for a character (its first one, from 0x80 up, when the code page
// holds it twice); "_" (0x5F) for a character that code page lacks.
uchar unicodeToCodePage(char32_t character, CodePage page);

// The text of bytes in the code page, a character for every byte (dos852ToUnicode or
// windows1250ToUnicode).
QString decodeCodePage(QByteArrayView bytes, CodePage page);
