// Eight bytes at a time in a plain 64-bit integer, first byte lowest.
//
// The tests here are exact for every byte value, 0x80 and above included, and never carry from
// one byte into the next, so their masks can be counted and searched with countr_zero.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace tintra::swar {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
inline constexpr std::uint64_t kHigh = 0x8080808080808080ULL;

// Loads eight bytes as they lie in memory, the first in the low byte.
inline std::uint64_t Load(const char* at) {
  std::uint64_t bytes;
  std::memcpy(&bytes, at, 8);
  if constexpr (std::endian::native == std::endian::big) {
    std::uint64_t reversed = 0;
    for (int i = 0; i < 8; ++i) reversed |= ((bytes >> (8 * i)) & 0xFF) << (56 - 8 * i);
    bytes = reversed;
  }
  return bytes;
}

// For bytes below 0x80 (the top bits cleared): the top bit of each byte whose value lies in
// [low, high], or equals `value`. One operation cheaper than the exact tests below.
constexpr std::uint64_t InRange7(std::uint64_t bytes, unsigned low, unsigned high) {
  return (bytes + (0x80 - low) * kOnes) & ~(bytes + (0x7F - high) * kOnes) & kHigh;
}
constexpr std::uint64_t Equal7(std::uint64_t bytes, unsigned value) {
  return ~((bytes ^ (value * kOnes)) + 0x7F * kOnes) & kHigh;
}

// The top bit of each byte that is zero.
constexpr std::uint64_t ZeroBytes(std::uint64_t bytes) {
  return ~(((bytes & kLow7) + kLow7) | bytes | kLow7);
}
// The top bit of each byte equal to `value`.
constexpr std::uint64_t EqualBytes(std::uint64_t bytes, unsigned char value) {
  return ZeroBytes(bytes ^ (value * kOnes));
}

}  // namespace tintra::swar
