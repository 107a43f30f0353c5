// Finding where a word of the source ends, eight bytes at a time.
//
// Most words are identifiers of a few bytes; testing eight bytes at once with plain integer
// arithmetic finds the end of such a word without a branch per byte.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/word_bytes.h"

namespace tintra {

namespace word_scan {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHigh = 0x8080808080808080ULL;

// For bytes below 0x80: the top bit of each byte whose value lies in [low, high].
constexpr std::uint64_t InRange(std::uint64_t bytes, unsigned low, unsigned high) {
  return (bytes + (0x80 - low) * kOnes) & ~(bytes + (0x7F - high) * kOnes) & kHigh;
}
// For bytes below 0x80: the top bit of each byte equal to `value`.
constexpr std::uint64_t Equal(std::uint64_t bytes, unsigned value) {
  return ~((bytes ^ (value * kOnes)) + 0x7F * kOnes) & kHigh;
}

// The top bit of each byte (of eight, first byte lowest) for which IsWordChar holds.
constexpr std::uint64_t WordBytes(std::uint64_t bytes) {
  const std::uint64_t ascii = ~bytes & kHigh;  // every byte of 0x80 and above is no word byte
  const std::uint64_t low7 = bytes & ~kHigh;
  // Setting bit 5 folds A-Z onto a-z and lets no other byte in.
  const std::uint64_t letters = InRange(low7 | (0x20 * kOnes), 'a', 'z');
  const std::uint64_t digits = InRange(low7, '0', '9');
  const std::uint64_t marks =
      Equal(low7, '#') | Equal(low7, '.') | Equal(low7, '?') | Equal(low7, '_');
  return (letters | digits | marks) & ascii;
}

}  // namespace word_scan

// The number of word bytes from `at` on, before `end`; `at` is a word byte.
inline std::size_t WordLength(const char* at, const char* end) {
  const char* next = at;
  if constexpr (std::endian::native == std::endian::little) {
    while (end - next >= 8) {
      std::uint64_t bytes;
      std::memcpy(&bytes, next, 8);
      const std::uint64_t others = ~word_scan::WordBytes(bytes) & word_scan::kHigh;
      if (others != 0) return static_cast<std::size_t>(next - at) + std::countr_zero(others) / 8;
      next += 8;
    }
  }
  while (next < end && IsWordChar(static_cast<unsigned char>(*next))) ++next;
  return static_cast<std::size_t>(next - at);
}

}  // namespace tintra
