// The bytes that make up a word in both colorizers, defined once in IsWordChar; everything else
// here is that rule in the forms the hot loops read: a table, the list of word bytes, and a mask
// of eight bytes at a time (checked against the rule for every byte when compiled).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/swar.h"

namespace tintra {

// True for A-Z, a-z, 0-9 and the four bytes "#", ".", "?", "_"; false for every other byte,
// including every byte of 0x80 and above.
constexpr bool IsWordChar(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '#' || byte == '.' || byte == '?' || byte == '_';
}

// IsWordChar for every byte, looked up instead of tested.
inline constexpr std::array<bool, 256> kWordByteTable = [] {
  std::array<bool, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte)
    table[byte] = IsWordChar(static_cast<unsigned char>(byte));
  return table;
}();

// The word bytes in ascending order.
inline constexpr std::size_t kWordByteCount = [] {
  std::size_t count = 0;
  for (bool word : kWordByteTable) count += word;
  return count;
}();
inline constexpr std::array<unsigned char, kWordByteCount> kWordByteList = [] {
  std::array<unsigned char, kWordByteCount> list{};
  std::size_t count = 0;
  for (unsigned byte = 0; byte < 256; ++byte) {
    if (kWordByteTable[byte]) list[count++] = static_cast<unsigned char>(byte);
  }
  return list;
}();

// The top bit of each of eight bytes (first byte lowest) for which IsWordChar holds.
constexpr std::uint64_t WordByteMask(std::uint64_t bytes) {
  using swar::kHigh;
  using swar::kOnes;
  const std::uint64_t ascii = ~bytes & kHigh;  // every byte of 0x80 and above is no word byte
  const std::uint64_t low7 = bytes & ~kHigh;
  // Setting bit 5 folds A-Z onto a-z and lets no other byte in.
  const std::uint64_t letters = swar::InRange7(low7 | (0x20 * kOnes), 'a', 'z');
  const std::uint64_t digits = swar::InRange7(low7, '0', '9');
  const std::uint64_t marks = swar::Equal7(low7, '#') | swar::Equal7(low7, '.') |
                              swar::Equal7(low7, '?') | swar::Equal7(low7, '_');
  return (letters | digits | marks) & ascii;
}

// The mask agrees with the rule for every byte value in every position, next to any neighbour
// that could disturb it (a word byte, 0x00, 0x7F, 0xFF).
static_assert([] {
  constexpr unsigned kNeighbours[] = {'a', 0x00, 0x7F, 0xFF};
  for (unsigned neighbour : kNeighbours) {
    for (unsigned byte = 0; byte < 256; ++byte) {
      for (unsigned lane = 0; lane < 8; ++lane) {
        const std::uint64_t bytes = (neighbour * swar::kOnes & ~(std::uint64_t{0xFF} << 8 * lane)) |
                                    std::uint64_t{byte} << 8 * lane;
        const bool found = (WordByteMask(bytes) >> (8 * lane + 7)) & 1;
        if (found != IsWordChar(static_cast<unsigned char>(byte))) return false;
      }
    }
  }
  return true;
}());

// The number of word bytes from `at` on, before `end`; `at` is a word byte.
inline std::size_t WordLength(const char* at, const char* end) {
  const char* next = at;
  if constexpr (std::endian::native == std::endian::little) {
    while (end - next >= 8) {
      const std::uint64_t others = ~WordByteMask(swar::Load(next)) & swar::kHigh;
      if (others != 0)
        return static_cast<std::size_t>(next - at) +
               static_cast<std::size_t>(std::countr_zero(others)) / 8;
      next += 8;
    }
  }
  while (next < end && kWordByteTable[static_cast<unsigned char>(*next)]) ++next;
  return static_cast<std::size_t>(next - at);
}

}  // namespace tintra
