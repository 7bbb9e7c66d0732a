// Code pages 852 (disk) and 1250 (editor).
#pragma once

#include <QByteArray>

enum class CodePage { Dos852, Windows1250 };

// Unicode of each byte of code page 1250; the five undefined bytes map to U+0081 … U+0098.
char16_t windows1250ToUnicode(uchar byte);
// The byte of code page 1250 for a character, '_' when the code page lacks it.
uchar unicodeToWindows1250(char32_t character);
