// Finding the next byte of 0x80 or above quickly: most source text is ASCII.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tintra::platform {

// The first byte of 0x80 or above at or after `at`, sixteen or eight bytes per test where it
// can; `end` when there is none.
inline const unsigned char* SkipAscii(const unsigned char* at, const unsigned char* end) {
#if defined(__SSE2__)
  while (end - at >= 16) {
    const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
    if (high != 0) return at + std::countr_zero(static_cast<unsigned>(high));
    at += 16;
  }
#endif
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  while (end - at >= 8) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    if ((word & kHighBits) != 0) break;
    at += 8;
  }
  while (at < end && *at < 0x80) ++at;
  return at;
}

}  // namespace tintra::platform
