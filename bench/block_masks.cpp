#include "bench/block_masks.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace tintra::bench {

namespace {

bool IsWordByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '#' ||
         c == '.' || c == '?' || c == '_';
}

bool IsStopByte(unsigned char c) {
  switch (c) {
    case '"':
    case '\'':
    case '/':
    case '<':
    case '>':
    case '&':
    case ' ':
    case '\t':
    case '\r':
    case '\n':
      return true;
    default:
      return false;
  }
}

BlockMasks ScalarBlock(const unsigned char* block) {
  BlockMasks masks;
  for (int i = 0; i < 64; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (IsWordByte(block[i])) masks.word |= bit;
    if (IsStopByte(block[i])) masks.stop |= bit;
    if (block[i] >= 0x80) masks.high |= bit;
  }
  return masks;
}

// The classes as products of a low-nibble and a high-nibble set, one bit each (the nibble
// lookup of two byte shuffles): five bits make up the word bytes, three the stop bytes. A byte
// of 0x80 or above finds 0 in the high table and is told by its sign bit instead.
constexpr std::uint8_t kLetterUp = 0x01;    // high 4 or 6, low 1-15: A-O, a-o
constexpr std::uint8_t kLetterDown = 0x02;  // high 5 or 7, low 0-10: P-Z, p-z
constexpr std::uint8_t kDigit = 0x04;       // high 3, low 0-9 and 15: 0-9, "?"
constexpr std::uint8_t kHashDot = 0x08;     // high 2, low 3 and 14: "#", "."
constexpr std::uint8_t kUnderscore = 0x10;  // high 5, low 15
constexpr std::uint8_t kPunct = 0x20;       // high 2, low 0, 2, 6, 7, 15: space " & ' /
constexpr std::uint8_t kAngle = 0x40;       // high 3, low 12 and 14: < >
constexpr std::uint8_t kControl = 0x80;     // high 0, low 9, 10, 13: tab, LF, CR
constexpr std::uint8_t kWordBits = kLetterUp | kLetterDown | kDigit | kHashDot | kUnderscore;
constexpr std::uint8_t kStopBits = kPunct | kAngle | kControl;

struct NibbleTables {
  std::array<std::uint8_t, 16> low{};
  std::array<std::uint8_t, 16> high{};
};

constexpr NibbleTables MakeTables() {
  NibbleTables t;
  for (int n = 1; n <= 15; ++n) t.low[n] |= kLetterUp;
  for (int n = 0; n <= 10; ++n) t.low[n] |= kLetterDown;
  for (int n = 0; n <= 9; ++n) t.low[n] |= kDigit;
  t.low[15] |= kDigit;
  t.low[3] |= kHashDot;
  t.low[14] |= kHashDot;
  t.low[15] |= kUnderscore;
  for (int n : {0, 2, 6, 7, 15}) t.low[n] |= kPunct;
  for (int n : {12, 14}) t.low[n] |= kAngle;
  for (int n : {9, 10, 13}) t.low[n] |= kControl;
  t.high[0] = kControl;
  t.high[2] = kHashDot | kPunct;
  t.high[3] = kDigit | kAngle;
  t.high[4] = kLetterUp;
  t.high[5] = kLetterDown | kUnderscore;
  t.high[6] = kLetterUp;
  t.high[7] = kLetterDown;
  return t;
}

constexpr NibbleTables kTables = MakeTables();

__attribute__((target("ssse3"))) BlockMasks Ssse3Block(const unsigned char* block) {
  const __m128i low_table = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kTables.low.data()));
  const __m128i high_table = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kTables.high.data()));
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i word_bits = _mm_set1_epi8(static_cast<char>(kWordBits));
  const __m128i stop_bits = _mm_set1_epi8(static_cast<char>(kStopBits));
  const __m128i zero = _mm_setzero_si128();
  BlockMasks masks;
  for (int part = 0; part < 4; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
    const __m128i low = _mm_shuffle_epi8(low_table, _mm_and_si128(bytes, nibble));
    // Bytes of 0x80 or above find 0 in the high table, whose entries 8 to 15 are empty.
    const __m128i high =
        _mm_shuffle_epi8(high_table, _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble));
    const __m128i classes = _mm_and_si128(low, high);
    const auto none_word = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(classes, word_bits), zero)));
    const auto none_stop = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(classes, stop_bits), zero)));
    const int shift = 16 * part;
    masks.word |= std::uint64_t{~none_word & 0xFFFFu} << shift;
    masks.stop |= std::uint64_t{~none_stop & 0xFFFFu} << shift;
    masks.high |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(bytes))} << shift;
  }
  return masks;
}

__attribute__((target("avx2"))) BlockMasks Avx2Block(const unsigned char* block) {
  const __m256i low_table = _mm256_broadcastsi128_si256(
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(kTables.low.data())));
  const __m256i high_table = _mm256_broadcastsi128_si256(
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(kTables.high.data())));
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i word_bits = _mm256_set1_epi8(static_cast<char>(kWordBits));
  const __m256i stop_bits = _mm256_set1_epi8(static_cast<char>(kStopBits));
  const __m256i zero = _mm256_setzero_si256();
  BlockMasks masks;
  for (int part = 0; part < 2; ++part) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32 * part));
    const __m256i low = _mm256_shuffle_epi8(low_table, _mm256_and_si256(bytes, nibble));
    const __m256i high =
        _mm256_shuffle_epi8(high_table, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble));
    const __m256i classes = _mm256_and_si256(low, high);
    const auto none_word = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(classes, word_bits), zero)));
    const auto none_stop = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(classes, stop_bits), zero)));
    const int shift = 32 * part;
    masks.word |= std::uint64_t{~none_word} << shift;
    masks.stop |= std::uint64_t{~none_stop} << shift;
    masks.high |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes))} << shift;
  }
  return masks;
}

BlockMasks ClassifyBlock(const unsigned char* block, MaskForm form) {
  switch (form) {
    case MaskForm::Ssse3:
      return Ssse3Block(block);
    case MaskForm::Avx2:
      return Avx2Block(block);
    case MaskForm::Scalar:
      break;
  }
  return ScalarBlock(block);
}

}  // namespace

bool Runs(MaskForm form) {
  switch (form) {
    case MaskForm::Ssse3:
      return __builtin_cpu_supports("ssse3");
    case MaskForm::Avx2:
      return __builtin_cpu_supports("avx2");
    case MaskForm::Scalar:
      break;
  }
  return true;
}

std::uint64_t ClassifyText(std::string_view text, MaskForm form, std::vector<BlockMasks>& window) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::uint64_t checksum = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t blocks = 0;
    for (; blocks < window.size() && at < text.size(); ++blocks, at += 64) {
      if (text.size() - at >= 64) {
        window[blocks] = ClassifyBlock(bytes + at, form);
      } else {
        unsigned char last[64] = {};
        std::memcpy(last, bytes + at, text.size() - at);
        window[blocks] = ClassifyBlock(last, form);
      }
    }
    // What a scan behind the classification would read: every mask of the window.
    for (std::size_t i = 0; i < blocks; ++i) {
      checksum = checksum * 31 + (window[i].word ^ (window[i].stop << 1) ^ (window[i].high << 2));
    }
  }
  return checksum;
}

}  // namespace tintra::bench
