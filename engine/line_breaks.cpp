#include "engine/line_breaks.h"

#include <algorithm>

#include "engine/scan_path.h"
#include "engine/swar.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tintra {
namespace {

// A byte is a CR whose successor is an LF when both its XOR with CR and its successor's XOR
// with LF are zero. The matches add up in byte-wide counters, summed before they can overflow.

std::uint64_t CountCrLfScalar(const char* at, const char* end) {
  std::uint64_t breaks = 0;
  while (end - at >= 9) {
    const std::size_t words =
        std::min<std::size_t>(255, static_cast<std::size_t>(end - at - 1) / 8);
    std::uint64_t counters = 0;
    for (std::size_t i = 0; i < words; ++i, at += 8) {
      const std::uint64_t pairs =
          (swar::Load(at) ^ ('\r' * swar::kOnes)) | (swar::Load(at + 1) ^ ('\n' * swar::kOnes));
      counters += swar::ZeroBytes(pairs) >> 7;
    }
    // Up to four matches per word: the eight counters are summed as four 16-bit ones.
    constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFULL;
    const std::uint64_t pairs = (counters & kEvenBytes) + ((counters >> 8) & kEvenBytes);
    breaks += (pairs * 0x0001000100010001ULL) >> 48;
  }
  for (; at + 1 < end; ++at) breaks += at[0] == '\r' && at[1] == '\n';
  return breaks;
}

#if defined(__SSE2__)
// Sixteen positions per round; each byte lane of the counter counts up to 255 rounds, then the
// lanes are summed with a sum of absolute differences against zero.
std::uint64_t CountCrLfVector(const char* at, const char* end) {
  std::uint64_t breaks = 0;
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  while (end - at >= 17) {
    const std::size_t rounds =
        std::min<std::size_t>(255, static_cast<std::size_t>(end - at - 1) / 16);
    __m128i counters = _mm_setzero_si128();
    for (std::size_t i = 0; i < rounds; ++i, at += 16) {
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
      const __m128i pairs = _mm_and_si128(_mm_cmpeq_epi8(here, cr), _mm_cmpeq_epi8(next, lf));
      counters = _mm_sub_epi8(counters, pairs);  // a match is -1 in its lane
    }
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    breaks += static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
              static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
  return breaks + CountCrLfScalar(at, end);
}
#endif

}  // namespace

std::uint64_t CountCrLf(std::string_view text) {
  const char* const at = text.data();
  const char* const end = at + text.size();
#if defined(__SSE2__)
  if (CurrentScanPath() != ScanPath::Scalar) return CountCrLfVector(at, end);
#endif
  return CountCrLfScalar(at, end);
}

}  // namespace tintra
