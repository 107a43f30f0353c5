#include "engine/shuffle_expand.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/scan_path.h"

#if defined(TINTRA_SHUFFLE_SCAN)
#include <tmmintrin.h>
#endif

namespace tintra {
#if defined(TINTRA_SHUFFLE_SCAN)
namespace {

// A half step: eight source bytes, each space among them written as the six bytes of its text.
constexpr std::size_t kHalf = kShuffleStep / 2;
constexpr std::size_t kHalfOut = kHalf * kShuffledSpaceSize;  // all eight were spaces
constexpr std::size_t kShuffleWidth = 16;
constexpr std::size_t kStoresPerHalf = kHalfOut / kShuffleWidth;
static_assert(kHalfOut % kShuffleWidth == 0);
// Every half pattern of spaces (bit i: byte i is a space).
constexpr std::size_t kPatterns = std::size_t{1} << kHalf;

// The shuffle reads one register: the eight source bytes in lanes 0-7, the space text from lane
// 8 on. Per pattern, the lane each output byte comes from.
using Order = std::array<std::uint8_t, kHalfOut>;
alignas(kShuffleWidth) constexpr std::array<Order, kPatterns> kOrders = [] {
  std::array<Order, kPatterns> orders{};
  for (std::size_t pattern = 0; pattern < kPatterns; ++pattern) {
    std::size_t out = 0;
    for (std::size_t byte = 0; byte < kHalf; ++byte) {
      if ((pattern >> byte & 1) == 0) {
        orders[pattern][out++] = static_cast<std::uint8_t>(byte);
        continue;
      }
      for (std::size_t i = 0; i < kShuffledSpaceSize; ++i) {
        orders[pattern][out++] = static_cast<std::uint8_t>(kHalf + i);
      }
    }
  }
  return orders;
}();

// Per pattern, how many bytes longer the expanded half is than its source: a table, since the
// processors with SSSE3 do not all count bits in one instruction.
constexpr std::array<std::uint8_t, kPatterns> kGrowth = [] {
  std::array<std::uint8_t, kPatterns> growth{};
  for (std::size_t pattern = 0; pattern < kPatterns; ++pattern) {
    growth[pattern] = static_cast<std::uint8_t>(std::popcount(pattern) * (kShuffledSpaceSize - 1));
  }
  return growth;
}();

// A step writes at most both halves in full, then one packed store after the copied bytes.
constexpr std::size_t kStepClaim = 2 * kHalfOut + 8 + kSlack;

#define TINTRA_SSSE3 __attribute__((target("ssse3")))

TINTRA_SSSE3 __m128i Load16(const void* at) {
  return _mm_loadu_si128(static_cast<const __m128i*>(at));
}
TINTRA_SSSE3 void Store16(char* at, __m128i bytes) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes);
}

// Bit i set when byte i of `bytes` ends a step: the low nibble picks a row of `step_ends`, the
// high nibble a bit of it (none for bytes of 0x80 and above).
TINTRA_SSSE3 unsigned StepEnds(__m128i bytes, __m128i step_ends) {
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i bits = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m128i row = _mm_shuffle_epi8(step_ends, _mm_and_si128(bytes, nibble));
  const __m128i bit = _mm_shuffle_epi8(bits, _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble));
  const __m128i plain = _mm_cmpeq_epi8(_mm_and_si128(row, bit), _mm_setzero_si128());
  return ~static_cast<unsigned>(_mm_movemask_epi8(plain)) & 0xFFFF;
}

// Writes a half (source bytes in the low lanes, the space text above them) by its pattern of
// spaces; returns the end of what it wrote in full.
TINTRA_SSSE3 char* PutHalf(char* out, __m128i lanes, unsigned spaces) {
  const Order& order = kOrders[spaces];
  for (std::size_t i = 0; i < kStoresPerHalf; ++i) {
    Store16(out + i * kShuffleWidth,
            _mm_shuffle_epi8(lanes, Load16(order.data() + i * kShuffleWidth)));
  }
  return out + kHalf + kGrowth[spaces];
}

// One step: writes the sixteen bytes as if none ended it and returns the end of that; `spaces`
// receives the pattern of spaces when they are expanded.
template <bool kExpandSpaces>
TINTRA_SSSE3 char* PutStep(char* out, __m128i bytes, __m128i space_text, unsigned& spaces) {
  if constexpr (kExpandSpaces) {
    spaces = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
    out = PutHalf(out, _mm_unpacklo_epi64(bytes, space_text), spaces & (kPatterns - 1));
    return PutHalf(out, _mm_unpackhi_epi64(bytes, space_text), spaces >> kHalf);
  } else {
    spaces = 0;
    Store16(out, bytes);
    return out + kShuffleStep;
  }
}

template <bool kExpandSpaces>
TINTRA_SSSE3 const char* ExpandSteps(const char* at, const char* end, const ByteSet& kinds,
                                     OutputBuffer& buffer) {
  const __m128i step_ends = Load16(kinds.step_ends.data());
  // The space text in both halves, so that either half of the source can be paired with it.
  const __m128i space_text = _mm_set1_epi64x(static_cast<long long>(kinds.packed[' ']));
  while (end - at >= static_cast<std::ptrdiff_t>(kShuffleStep)) {
    char* const out = buffer.Claim(kStepClaim);
    const __m128i bytes = Load16(at);
    const unsigned ends = StepEnds(bytes, step_ends);
    unsigned spaces;
    char* const whole = PutStep<kExpandSpaces>(out, bytes, space_text, spaces);
    if (ends == 0) {
      buffer.Commit(whole);
      at += kShuffleStep;
      continue;
    }
    // Only the bytes before the first that ends the step count; the rest is written again.
    const auto copied = static_cast<unsigned>(std::countr_zero(ends));
    const unsigned before = spaces & ((1u << copied) - 1);
    char* next = out + copied + kGrowth[before & (kPatterns - 1)] + kGrowth[before >> kHalf];
    at += copied;
    const std::uint64_t packed = kinds.packed[static_cast<unsigned char>(*at)];
    if (packed == ByteSet::kHalt) {
      buffer.Commit(next);
      return at;
    }
    std::memcpy(next, &packed, sizeof packed);
    buffer.Commit(next + PackedSize(packed));
    ++at;
  }
  return at;
}

}  // namespace

const char* ExpandShuffled(const char* at, const char* end, const ByteSet& kinds,
                           OutputBuffer& out) {
  if (kinds.shuffle == ByteSet::Shuffle::ExpandSpaces) {
    return ExpandSteps<true>(at, end, kinds, out);
  }
  if (kinds.shuffle == ByteSet::Shuffle::CopySpaces) return ExpandSteps<false>(at, end, kinds, out);
  return at;
}
#else
// No shuffle form in this build: no context is ever planned for it.
const char* ExpandShuffled(const char* at, const char*, const ByteSet&, OutputBuffer&) {
  return at;
}
#endif

}  // namespace tintra
