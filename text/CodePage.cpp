// SPDX-License-Identifier: GPL-3.0-or-later
// Code pages 852 and 1250 as tables of their upper halves, and the byte maps between them.
#include "text/CodePage.h"

#include <algorithm>
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif
#include <array>
#include <cstring>
#include <utility>

namespace {

using UpperHalf = std::array<char16_t, 128>;

// The characters at 0x80 … 0xFF of IBM code page 852.
constexpr UpperHalf dos852 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7, // 80
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106, // 88
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A, // 90
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E, // A0
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A, // B0
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, // C8
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE, // D0
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580, // D8
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161, // E0
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4, // E8
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8, // F0
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0, // F8
};

// The characters at 0x80 … 0xFF of Windows code page 1250; its five undefined bytes stand
// for the C1 controls of the same value, which code page 852 does not hold.
constexpr UpperHalf windows1250 = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

constexpr uchar noCounterpart = '_';

// The first byte of `page` (from 0x80 up) holding the character, or "_".
constexpr uchar byteOf(const UpperHalf &page, char16_t character)
{
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (page[i] == character)
            return uchar(0x80 + i);
    }
    return noCounterpart;
}

// A whole-byte map: identity below 0x80, so that a block can be mapped without a branch.
using ByteMap = std::array<uchar, 256>;

constexpr ByteMap byteMap(const UpperHalf &from, const UpperHalf &to)
{
    ByteMap map{};
    for (std::size_t b = 0; b < 0x80; ++b)
        map[b] = uchar(b);
    for (std::size_t i = 0; i < from.size(); ++i)
        map[0x80 + i] = byteOf(to, from[i]);
    return map;
}

constexpr ByteMap dos852ToWindows1250 = byteMap(dos852, windows1250);
constexpr ByteMap windows1250ToDos852 = byteMap(windows1250, dos852);

// Code page 1250's upper half sorted by character, for the reverse lookup; equal characters
// keep their byte order, so the first match is the lowest byte.
using CharacterAndByte = std::pair<char16_t, uchar>;

constexpr std::array<CharacterAndByte, 128> windows1250ByCharacter = [] {
    std::array<CharacterAndByte, 128> sorted{};
    for (std::size_t i = 0; i < windows1250.size(); ++i)
        sorted[i] = {windows1250[i], uchar(0x80 + i)};
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}();

// The byte map applied to two bytes at once, indexed by the pair as it lies in memory: half as
// many lookups for a block that holds high bytes.
using PairMap = std::array<quint16, 65536>;

PairMap pairMap(const ByteMap &map)
{
    PairMap pairs{};
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const uchar in[2] = {uchar(first), uchar(second)};
            const uchar out[2] = {map[first], map[second]};
            quint16 index, mapped;
            std::memcpy(&index, in, 2);
            std::memcpy(&mapped, out, 2);
            pairs[index] = mapped;
        }
    }
    return pairs;
}

// Maps text into out (same size). Most of a source is ASCII: such bytes pass in 16-byte
// blocks, and only a block holding a high byte goes through the table.
void mapBytes(const uchar *in, uchar *out, qsizetype size, const ByteMap &map, const PairMap &pairs)
{
    constexpr quint64 highBits = 0x8080808080808080u;
    constexpr qsizetype block = 16;
    qsizetype i = 0;
    for (; i + block <= size; i += block) {
        quint64 first, second;
        std::memcpy(&first, in + i, 8);
        std::memcpy(&second, in + i + 8, 8);
        if (((first | second) & highBits) == 0) {
            std::memcpy(out + i, &first, 8);
            std::memcpy(out + i + 8, &second, 8);
            continue;
        }
        for (qsizetype k = i; k < i + block; k += 2) {
            quint16 pair;
            std::memcpy(&pair, in + k, 2);
            std::memcpy(out + k, &pairs[pair], 2);
        }
    }
    for (; i < size; ++i)
        out[i] = map[in[i]];
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define VORNIK_X86_KERNELS 1

// The vector forms map the upper half with table lookups in registers: 64 bytes at a time with
// one two-table permute (AVX-512 VBMI), or 32 at a time with eight 16-byte shuffles chosen by
// the high nibble (AVX2). A block of ASCII is stored as it is.
#define VORNIK_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi")))

VORNIK_AVX512 inline __m512i mapBlockAvx512(__m512i bytes, __m512i lower, __m512i upper)
{
    const __mmask64 high = _mm512_movepi8_mask(bytes);
    if (!high)
        return bytes;
    // The permute reads the low seven bits of each byte: bit 6 picks the table.
    return _mm512_mask_blend_epi8(high, bytes, _mm512_permutex2var_epi8(lower, bytes, upper));
}

VORNIK_AVX512 void mapBytesAvx512(const uchar *in, uchar *out, qsizetype size, const ByteMap &map)
{
    const __m512i lower = _mm512_loadu_si512(map.data() + 0x80);
    const __m512i upper = _mm512_loadu_si512(map.data() + 0xC0);
    qsizetype i = 0;
    for (; i + 64 <= size; i += 64)
        _mm512_storeu_si512(out + i, mapBlockAvx512(_mm512_loadu_si512(in + i), lower, upper));
    if (i < size) {
        const __mmask64 tail = ~0ULL >> (64 - (size - i));
        _mm512_mask_storeu_epi8(out + i, tail, mapBlockAvx512(_mm512_maskz_loadu_epi8(tail, in + i), lower, upper));
    }
}

__attribute__((target("avx2")))
void mapBytesAvx2(const uchar *in, uchar *out, qsizetype size, const ByteMap &map)
{
    __m256i tables[8];
    for (int k = 0; k < 8; ++k)
        tables[k] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(map.data() + 0x80 + 16 * k)));
    const __m256i lowNibble = _mm256_set1_epi8(0x0F);
    qsizetype i = 0;
    for (; i + 32 <= size; i += 32) {
        __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + i));
        if (_mm256_movemask_epi8(bytes) != 0) {
            const __m256i low = _mm256_and_si256(bytes, lowNibble);
            const __m256i nibble = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), lowNibble);
            for (int k = 0; k < 8; ++k) {
                const __m256i chosen = _mm256_cmpeq_epi8(nibble, _mm256_set1_epi8(char(8 + k)));
                bytes = _mm256_blendv_epi8(bytes, _mm256_shuffle_epi8(tables[k], low), chosen);
            }
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i), bytes);
    }
    for (; i < size; ++i)
        out[i] = map[in[i]];
}
#endif

} // namespace

QList<ByteMapKernel> availableByteMapKernels()
{
    QList<ByteMapKernel> kernels = {ByteMapKernel::Portable};
#ifdef VORNIK_X86_KERNELS
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        kernels << ByteMapKernel::Avx2;
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi"))
        kernels << ByteMapKernel::Avx512;
#endif
    return kernels;
}

QByteArray ConvertCodePageWith(ByteMapKernel kernel, const QByteArray &text, CodePage from, CodePage to)
{
    if (from == to || text.isEmpty())
        return text;
    const bool fromDisk = from == CodePage::Dos852;
    const ByteMap &map = fromDisk ? dos852ToWindows1250 : windows1250ToDos852;
    const auto *in = reinterpret_cast<const uchar *>(text.constData());
    QByteArray converted(text.size(), Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(converted.data());
    switch (kernel) {
#ifdef VORNIK_X86_KERNELS
    case ByteMapKernel::Avx512:
        mapBytesAvx512(in, out, text.size(), map);
        return converted;
    case ByteMapKernel::Avx2:
        mapBytesAvx2(in, out, text.size(), map);
        return converted;
#endif
    default:
        break;
    }
    static const PairMap dos852ToWindows1250Pairs = pairMap(dos852ToWindows1250);
    static const PairMap windows1250ToDos852Pairs = pairMap(windows1250ToDos852);
    mapBytes(in, out, text.size(), map, fromDisk ? dos852ToWindows1250Pairs : windows1250ToDos852Pairs);
    return converted;
}

QByteArray ConvertCodePage(const QByteArray &text, CodePage from, CodePage to)
{
    // The fastest form this processor runs, chosen once.
    static const ByteMapKernel fastest = availableByteMapKernels().back();
    return ConvertCodePageWith(fastest, text, from, to);
}

char16_t windows1250ToUnicode(uchar byte)
{
    return byte < 0x80 ? char16_t(byte) : windows1250[byte - 0x80];
}

// The byte of code page 1250 for each character below U+0800 (two bytes of UTF-8, where all of
// Polish lies), looked up directly.
constexpr std::array<uchar, 0x800> windows1250BelowU0800 = [] {
    std::array<uchar, 0x800> bytes{};
    for (std::size_t c = 0; c < bytes.size(); ++c)
        bytes[c] = c < 0x80 ? uchar(c) : noCounterpart;
    for (std::size_t i = 0; i < windows1250.size(); ++i)
        if (windows1250[i] < 0x800 && bytes[windows1250[i]] == noCounterpart)
            bytes[windows1250[i]] = uchar(0x80 + i);
    return bytes;
}();

namespace {

// The same for code page 852, whose box drawing lies above: those are looked up by search.
constexpr std::array<uchar, 0x800> dos852BelowU0800 = [] {
    std::array<uchar, 0x800> bytes{};
    for (std::size_t c = 0; c < bytes.size(); ++c)
        bytes[c] = c < 0x80 ? uchar(c) : noCounterpart;
    for (std::size_t i = 0; i < dos852.size(); ++i)
        if (dos852[i] < 0x800 && bytes[dos852[i]] == noCounterpart)
            bytes[dos852[i]] = uchar(0x80 + i);
    return bytes;
}();

constexpr std::array<CharacterAndByte, 128> dos852ByCharacter = [] {
    std::array<CharacterAndByte, 128> sorted{};
    for (std::size_t i = 0; i < dos852.size(); ++i)
        sorted[i] = {dos852[i], uchar(0x80 + i)};
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}();

uchar byteOfCharacter(char32_t character, const std::array<uchar, 0x800> &belowU0800,
                      const std::array<CharacterAndByte, 128> &byCharacter)
{
    if (character < belowU0800.size())
        return belowU0800[character];
    if (character > 0xFFFF)
        return noCounterpart;
    const auto wanted = char16_t(character);
    const auto found = std::lower_bound(byCharacter.begin(), byCharacter.end(), CharacterAndByte{wanted, 0});
    return found != byCharacter.end() && found->first == wanted ? found->second : noCounterpart;
}

} // namespace

uchar unicodeToWindows1250(char32_t character)
{
    return byteOfCharacter(character, windows1250BelowU0800, windows1250ByCharacter);
}

char16_t codePageToUnicode(uchar byte, CodePage page)
{
    return page == CodePage::Dos852 ? dos852ToUnicode(byte) : windows1250ToUnicode(byte);
}

uchar unicodeToCodePage(char32_t character, CodePage page)
{
    return page == CodePage::Dos852 ? byteOfCharacter(character, dos852BelowU0800, dos852ByCharacter)
                                    : unicodeToWindows1250(character);
}

char16_t dos852ToUnicode(uchar byte)
{
    return byte < 0x80 ? char16_t(byte) : dos852[byte - 0x80];
}

std::optional<uchar> unicodeToDos852(char32_t character)
{
    if (character < 0x80)
        return uchar(character);
    const auto found = std::find(dos852.begin(), dos852.end(), character);
    if (found == dos852.end())
        return std::nullopt;
    return uchar(0x80 + (found - dos852.begin()));
}

QString decodeCodePage(QByteArrayView bytes, CodePage page)
{
    const UpperHalf &upper = page == CodePage::Dos852 ? dos852 : windows1250;
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(uchar(byte) < 0x80 ? char16_t(uchar(byte)) : upper[uchar(byte) - 0x80]);
    return text;
}
