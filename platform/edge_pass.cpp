#include "platform/edge_pass.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#include "engine/processor_features.h"
#include "platform/ascii_skip.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TINTRA_EDGE_AVX2 1
#endif

#if defined(__GNUC__) || defined(__clang__)
#define TINTRA_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define TINTRA_ALWAYS_INLINE inline
#endif

namespace tintra::platform {
namespace {

constexpr std::size_t kStep = 64;

// One bit per byte of a step, the first byte in the lowest bit.
struct StepMasks {
  std::uint64_t nul = 0;
  std::uint64_t cr = 0;
  std::uint64_t lf = 0;
  std::uint64_t high = 0;
};

// UTF-8 checked a sequence at a time, from the first byte of 0x80 or above of each step.
struct SequenceCheck {
  SequenceCheck(const unsigned char*, std::size_t) {}
  // A step without a byte of 0x80 or above may be left out of the check, and was.
  static bool MaySkip() { return true; }
  static void Skipped() {}
  // Each sequence is checked whole, against the text's end.
  static bool EndsWhole() { return true; }
  TINTRA_ALWAYS_INLINE bool Check(const unsigned char* data, const unsigned char*,
                                  std::uint64_t high, std::size_t at, std::size_t length,
                                  std::size_t to, bool found_nul, const unsigned char* bytes_end,
                                  std::size_t& utf8_at);
};

// Steps without a NUL, and without a byte of 0x80 or above where those still matter, need no
// masks: their line-end bytes and CR LF pairs are counted in byte lanes instead, and added up
// once the run of such steps ends (see EdgeSteps::Read).
struct NoSkim {
  TINTRA_ALWAYS_INLINE bool Step(const unsigned char*, bool) { return false; }
  TINTRA_ALWAYS_INLINE void Total(std::size_t&, std::size_t&) {}
};

struct ScalarSteps {
  using Utf8Check = SequenceCheck;
  using Skim = NoSkim;
  static TINTRA_ALWAYS_INLINE StepMasks Classify(const unsigned char* step) {
    StepMasks masks;
    for (std::size_t i = 0; i < kStep; ++i) {
      const std::uint64_t bit = std::uint64_t{1} << i;
      if (step[i] == 0) masks.nul |= bit;
      if (step[i] == '\r') masks.cr |= bit;
      if (step[i] == '\n') masks.lf |= bit;
      if (step[i] >= 0x80) masks.high |= bit;
    }
    return masks;
  }
};

#if defined(__SSE2__)
// Sixteen bytes a lane; a lane counts up to 255 before the counts are added up.
class Sse2Skim {
 public:
  TINTRA_ALWAYS_INLINE bool Step(const unsigned char* step, bool high_matters) {
    __m128i bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = Load(step + 16 * i);
    const __m128i least =
        _mm_min_epu8(_mm_min_epu8(bytes[0], bytes[1]), _mm_min_epu8(bytes[2], bytes[3]));
    const __m128i any =
        _mm_or_si128(_mm_or_si128(bytes[0], bytes[1]), _mm_or_si128(bytes[2], bytes[3]));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(least, _mm_setzero_si128())) != 0) return false;
    if (high_matters && _mm_movemask_epi8(any) != 0) return false;
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (int i = 0; i < 4; ++i) {
      const __m128i is_lf = _mm_cmpeq_epi8(bytes[i], lf);
      const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes[i], cr), is_lf);
      const __m128i after_cr = _mm_cmpeq_epi8(Load(step + 16 * i - 1), cr);
      ends_ = _mm_sub_epi8(ends_, ends);
      pairs_ = _mm_sub_epi8(pairs_, _mm_and_si128(is_lf, after_cr));
    }
    if (++steps_ == kStepsPerCount) Flush();
    return true;
  }
  // The line-end bytes and the CR LF pairs counted since the last call.
  TINTRA_ALWAYS_INLINE void Total(std::size_t& ends, std::size_t& pairs) {
    Flush();
    ends = ends_total_;
    pairs = pairs_total_;
    ends_total_ = 0;
    pairs_total_ = 0;
  }

 private:
  static constexpr int kStepsPerCount = 63;  // four counts a step
  static TINTRA_ALWAYS_INLINE __m128i Load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }
  static TINTRA_ALWAYS_INLINE std::size_t Sum(__m128i counts) {
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    return static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
           static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
  TINTRA_ALWAYS_INLINE void Flush() {
    ends_total_ += Sum(ends_);
    pairs_total_ += Sum(pairs_);
    ends_ = _mm_setzero_si128();
    pairs_ = _mm_setzero_si128();
    steps_ = 0;
  }

  __m128i ends_ = _mm_setzero_si128();
  __m128i pairs_ = _mm_setzero_si128();
  int steps_ = 0;
  std::size_t ends_total_ = 0;
  std::size_t pairs_total_ = 0;
};

struct Sse2Steps {
  using Utf8Check = SequenceCheck;
  using Skim = Sse2Skim;
  static TINTRA_ALWAYS_INLINE std::uint64_t Bits(__m128i lanes, int at) {
    return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(lanes))} << at;
  }
  static TINTRA_ALWAYS_INLINE StepMasks Classify(const unsigned char* step) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    StepMasks masks;
    for (int at = 0; at < 64; at += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step + at));
      masks.nul |= Bits(_mm_cmpeq_epi8(bytes, zero), at);
      masks.cr |= Bits(_mm_cmpeq_epi8(bytes, cr), at);
      masks.lf |= Bits(_mm_cmpeq_epi8(bytes, lf), at);
      masks.high |= Bits(bytes, at);
    }
    return masks;
  }
};
#endif

#if defined(TINTRA_EDGE_AVX2)
// Inlined only once the steps around it are, in a function compiled for AVX2 too.
#define TINTRA_AVX2 __attribute__((target("avx2,popcnt,bmi")))
// UTF-8 checked 32 bytes at a time by three table lookups (Keiser and Lemire's method): each
// byte beside the one before it gives the faults the pair can show (a continuation with no
// lead, a lead with no continuation, overlong forms, surrogates, code points past U+10FFFF),
// and the leads two and three bytes back say which bytes must be continuations. A step without
// a byte of 0x80 or above, after one that ends no sequence early, is left out.
class VectorUtf8Check {
 public:
  TINTRA_AVX2 VectorUtf8Check(const unsigned char* data, std::size_t at) {
    previous_ = at >= 32 ? Load(data + at - 32) : _mm256_setzero_si256();
  }
  TINTRA_AVX2 inline bool MaySkip() const { return !EndsInsideASequence(previous_); }
  TINTRA_AVX2 inline void Skipped() { previous_ = _mm256_setzero_si256(); }
  // At the text's end: false when its last bytes begin a sequence, which no step after them can
  // show to be cut short.
  TINTRA_AVX2 inline bool EndsWhole() const { return !EndsInsideASequence(previous_); }
  TINTRA_AVX2 inline bool Check(const unsigned char* data, const unsigned char* step,
                                std::uint64_t high, std::size_t at, std::size_t length,
                                std::size_t to, bool found_nul, const unsigned char* bytes_end,
                                std::size_t& utf8_at);

 private:
  static TINTRA_AVX2 inline __m256i Load(const unsigned char* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  }
  static TINTRA_AVX2 inline __m256i Table(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                                          std::uint8_t b3, std::uint8_t b4, std::uint8_t b5,
                                          std::uint8_t b6, std::uint8_t b7, std::uint8_t b8,
                                          std::uint8_t b9, std::uint8_t b10, std::uint8_t b11,
                                          std::uint8_t b12, std::uint8_t b13, std::uint8_t b14,
                                          std::uint8_t b15) {
    const auto c = [](std::uint8_t byte) { return static_cast<char>(byte); };
    return _mm256_setr_epi8(c(b0), c(b1), c(b2), c(b3), c(b4), c(b5), c(b6), c(b7), c(b8), c(b9),
                            c(b10), c(b11), c(b12), c(b13), c(b14), c(b15), c(b0), c(b1), c(b2),
                            c(b3), c(b4), c(b5), c(b6), c(b7), c(b8), c(b9), c(b10), c(b11), c(b12),
                            c(b13), c(b14), c(b15));
  }
  // Nonzero bytes where `bytes`, after `before`, break UTF-8.
  static TINTRA_AVX2 inline __m256i Faults(__m256i bytes, __m256i before) {
    constexpr std::uint8_t kTooShort = 1 << 0;   // a lead, then no continuation
    constexpr std::uint8_t kTooLong = 1 << 1;    // a continuation after ASCII
    constexpr std::uint8_t kOverlong3 = 1 << 2;  // E0 80..9F
    constexpr std::uint8_t kTooLarge = 1 << 3;   // F4 90.. and above
    constexpr std::uint8_t kSurrogate = 1 << 4;  // ED A0..BF
    constexpr std::uint8_t kOverlong2 = 1 << 5;  // C0, C1
    constexpr std::uint8_t kTooLarge1000 = 1 << 6;
    constexpr std::uint8_t kOverlong4 = 1 << 6;  // F0 80..8F
    constexpr std::uint8_t kTwoContinuations = 1 << 7;
    constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoContinuations;
    const __m256i joined = _mm256_permute2x128_si256(before, bytes, 0x21);
    const __m256i prev1 = _mm256_alignr_epi8(bytes, joined, 15);
    const __m256i prev2 = _mm256_alignr_epi8(bytes, joined, 14);
    const __m256i prev3 = _mm256_alignr_epi8(bytes, joined, 13);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i byte_1_high = _mm256_shuffle_epi8(
        Table(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
              kTwoContinuations, kTwoContinuations, kTwoContinuations, kTwoContinuations,
              kTooShort | kOverlong2, kTooShort, kTooShort | kOverlong3 | kSurrogate,
              kTooShort | kTooLarge | kTooLarge1000 | kOverlong4),
        _mm256_and_si256(_mm256_srli_epi16(prev1, 4), nibble));
    constexpr std::uint8_t kLarge = kCarry | kTooLarge | kTooLarge1000;
    const __m256i byte_1_low = _mm256_shuffle_epi8(
        Table(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
              kCarry | kTooLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge,
              kLarge | kSurrogate, kLarge, kLarge),
        _mm256_and_si256(prev1, nibble));
    constexpr std::uint8_t kContinuation = kTooLong | kOverlong2 | kTwoContinuations;
    const __m256i byte_2_high = _mm256_shuffle_epi8(
        Table(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
              kTooShort, kContinuation | kOverlong3 | kTooLarge1000 | kOverlong4,
              kContinuation | kOverlong3 | kTooLarge, kContinuation | kSurrogate | kTooLarge,
              kContinuation | kSurrogate | kTooLarge, kTooShort, kTooShort, kTooShort, kTooShort),
        _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble));
    const __m256i special =
        _mm256_and_si256(_mm256_and_si256(byte_1_high, byte_1_low), byte_2_high);
    // Only a byte two back of 111xxxxx or three back of 1111xxxx reaches 0x80 here.
    const __m256i third = _mm256_subs_epu8(prev2, _mm256_set1_epi8(0x60));
    const __m256i fourth = _mm256_subs_epu8(prev3, _mm256_set1_epi8(0x70));
    const __m256i must_continue =
        _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
    return _mm256_xor_si256(must_continue, special);
  }
  // Nonzero when the last bytes of `bytes` begin a sequence that goes on past them.
  static TINTRA_AVX2 inline bool EndsInsideASequence(__m256i bytes) {
    const __m256i most =
        _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xEF),
                         static_cast<char>(0xDF), static_cast<char>(0xBF));
    return !_mm256_testz_si256(_mm256_subs_epu8(bytes, most), _mm256_subs_epu8(bytes, most));
  }

  __m256i previous_;
};

// The same as Sse2Skim, 32 bytes a lane.
class Avx2Skim {
 public:
  TINTRA_AVX2 Avx2Skim() : ends_(_mm256_setzero_si256()), pairs_(_mm256_setzero_si256()) {}
  TINTRA_AVX2 inline bool Step(const unsigned char* step, bool high_matters) {
    const __m256i first = Load(step);
    const __m256i second = Load(step + 32);
    const __m256i least = _mm256_min_epu8(first, second);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(least, _mm256_setzero_si256())) != 0) return false;
    if (high_matters && _mm256_movemask_epi8(_mm256_or_si256(first, second)) != 0) return false;
    Count(first, Load(step - 1));
    Count(second, Load(step + 31));
    if (++steps_ == kStepsPerCount) Flush();
    return true;
  }
  TINTRA_AVX2 inline void Total(std::size_t& ends, std::size_t& pairs) {
    Flush();
    ends = ends_total_;
    pairs = pairs_total_;
    ends_total_ = 0;
    pairs_total_ = 0;
  }

 private:
  static constexpr int kStepsPerCount = 127;  // two counts a step
  static TINTRA_AVX2 inline __m256i Load(const unsigned char* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  }
  TINTRA_AVX2 inline void Count(__m256i bytes, __m256i before) {
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i is_lf = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n'));
    const __m256i ends = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, cr), is_lf);
    ends_ = _mm256_sub_epi8(ends_, ends);
    pairs_ = _mm256_sub_epi8(pairs_, _mm256_and_si256(is_lf, _mm256_cmpeq_epi8(before, cr)));
  }
  static TINTRA_AVX2 inline std::size_t Sum(__m256i counts) {
    const __m256i sums = _mm256_sad_epu8(counts, _mm256_setzero_si256());
    const __m128i halves =
        _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return static_cast<std::size_t>(_mm_cvtsi128_si64(halves)) +
           static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
  }
  TINTRA_AVX2 inline void Flush() {
    ends_total_ += Sum(ends_);
    pairs_total_ += Sum(pairs_);
    ends_ = _mm256_setzero_si256();
    pairs_ = _mm256_setzero_si256();
    steps_ = 0;
  }

  __m256i ends_;
  __m256i pairs_;
  int steps_ = 0;
  std::size_t ends_total_ = 0;
  std::size_t pairs_total_ = 0;
};

struct Avx2Steps {
  using Utf8Check = VectorUtf8Check;
  using Skim = Avx2Skim;
  static TINTRA_AVX2 inline std::uint64_t Bits(__m256i lanes, int at) {
    return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(lanes))} << at;
  }
  static TINTRA_AVX2 inline StepMasks Classify(const unsigned char* step) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    StepMasks masks;
    for (int at = 0; at < 64; at += 32) {
      const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(step + at));
      masks.nul |= Bits(_mm256_cmpeq_epi8(bytes, zero), at);
      masks.cr |= Bits(_mm256_cmpeq_epi8(bytes, cr), at);
      masks.lf |= Bits(_mm256_cmpeq_epi8(bytes, lf), at);
      masks.high |= Bits(bytes, at);
    }
    return masks;
  }
};
#endif

// The last step of a text is shorter: its bytes are classified in a copy filled up with
// blanks, which are none of the bytes looked for.
template <typename Steps>
TINTRA_ALWAYS_INLINE StepMasks ClassifyStep(const unsigned char* step, std::size_t length) {
  if (length == kStep) return Steps::Classify(step);
  unsigned char padded[kStep];
  std::memset(padded, ' ', kStep);
  std::memcpy(padded, step, length);
  return Steps::Classify(padded);
}

// The bits of the first `length` bytes of a step.
TINTRA_ALWAYS_INLINE std::uint64_t FirstBits(std::size_t length) {
  return length >= kStep ? ~std::uint64_t{0} : (std::uint64_t{1} << length) - 1;
}

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

std::size_t Utf8SequenceLength(const unsigned char* at, const unsigned char* end) {
  const unsigned char lead = at[0];
  const std::size_t left = static_cast<std::size_t>(end - at);
  if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && IsContinuation(at[1]) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (left < 3 || !IsContinuation(at[1]) || !IsContinuation(at[2])) return 0;
    if (lead == 0xE0 && at[1] < 0xA0) return 0;   // overlong
    if (lead == 0xED && at[1] >= 0xA0) return 0;  // a surrogate
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (left < 4 || !IsContinuation(at[1]) || !IsContinuation(at[2]) || !IsContinuation(at[3])) {
      return 0;
    }
    if (lead == 0xF0 && at[1] < 0x90) return 0;   // overlong
    if (lead == 0xF4 && at[1] >= 0x90) return 0;  // above U+10FFFF
    return 4;
  }
  return 0;
}

namespace {

// Checks UTF-8 from `at` until at least `stop` (a sequence that begins before it is read
// whole); false at the first byte that is not part of a valid sequence.
bool ValidUtf8Until(const unsigned char*& at, const unsigned char* stop, const unsigned char* end) {
  while (at < stop) {
    at = SkipAscii(at, stop);
    if (at == stop) break;
    const std::size_t length = Utf8SequenceLength(at, end);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

bool ProcessorRunsAvx2() {
#if defined(TINTRA_EDGE_AVX2)
  const ProcessorFeatures& processor = Processor();
  return processor.avx2 && processor.popcnt && processor.bmi;
#else
  return false;
#endif
}

EdgeForm RunnableForm(EdgeForm wanted) {
  if (wanted == EdgeForm::Avx2 && !ProcessorRunsAvx2()) wanted = EdgeForm::Sse2;
#if !defined(__SSE2__)
  if (wanted == EdgeForm::Sse2) wanted = EdgeForm::Scalar;
#endif
  return wanted;
}

std::atomic<EdgeForm> g_form{RunnableForm(EdgeForm::Avx2)};

}  // namespace

bool EdgeFormRuns(EdgeForm form) {
  return RunnableForm(form) == form;
}

void SetEdgeForm(EdgeForm form) {
  g_form.store(RunnableForm(form), std::memory_order_relaxed);
}

EdgeForm CurrentEdgeForm() {
  return g_form.load(std::memory_order_relaxed);
}

// The pass's steps for one form of the classification; inlined into a function compiled for
// that form.
struct EdgeSteps {
  template <typename Steps>
  static TINTRA_ALWAYS_INLINE void Read(EdgePass& pass, std::size_t to) {
    const auto* const data = reinterpret_cast<const unsigned char*>(pass.bytes_.data());
    const unsigned char* const bytes_end = data + pass.bytes_.size();
    // The findings live in registers while the steps go.
    std::size_t at = pass.read_to_;
    std::size_t lone = pass.lone_;
    std::uint64_t cr_pending = pass.cr_pending_ ? 1 : 0;
    std::size_t first_high = pass.first_high_;
    bool found_nul = pass.found_nul_;
    const bool check_utf8 = pass.check_utf8_;
    bool valid_utf8 = pass.valid_utf8_;
    std::size_t utf8_at = pass.utf8_at_;
    typename Steps::Utf8Check utf8(data, at);
    const auto look_at = [&](const unsigned char* step, std::size_t length) {
      StepMasks masks = Steps::Classify(step);
      if (masks.nul != 0) {
        length = static_cast<std::size_t>(std::countr_zero(masks.nul));
        const std::uint64_t kept = FirstBits(length);
        masks.cr &= kept;
        masks.lf &= kept;
        masks.high &= kept;
        found_nul = true;
      }
      // An LF counts when no CR comes before it (the last step's last CR says so for the
      // first byte), a CR when no LF follows; the step's last CR waits for the next byte.
      const std::uint64_t last = length == 0 ? 0 : std::uint64_t{1} << (length - 1);
      const std::uint64_t lone_lf = masks.lf & ~((masks.cr << 1) | cr_pending);
      const std::uint64_t lone_cr = masks.cr & ~((masks.lf >> 1) | last);
      lone += cr_pending & ~masks.lf & 1;
      if ((lone_lf | lone_cr) != 0) {
        lone += static_cast<std::size_t>(std::popcount(lone_lf) + std::popcount(lone_cr));
      }
      cr_pending = (masks.cr & last) != 0 ? 1 : 0;
      if (masks.high != 0 && first_high == EdgePass::kNone) {
        first_high = at + static_cast<std::size_t>(std::countr_zero(masks.high));
      }
      if (check_utf8 && valid_utf8) {
        valid_utf8 =
            utf8.Check(data, step, masks.high, at, length, to, found_nul, bytes_end, utf8_at);
      }
      at += length;
      if (valid_utf8) utf8_at = std::max(utf8_at, at);
    };
    // A run of skimmed steps counts every line-end byte and every CR LF pair: a CR before the
    // run is counted in it, and one that ends the run waits for the next byte again.
    typename Steps::Skim skim;
    bool skimming = false;
    const auto end_skim = [&] {
      std::size_t ends = 0;
      std::size_t pairs = 0;
      skim.Total(ends, pairs);
      lone += ends - 2 * pairs;
      cr_pending = data[at - 1] == '\r' ? 1 : 0;
      lone -= cr_pending;
      skimming = false;
    };
    while (to - at >= kStep && !found_nul) {
      // Bytes of 0x80 or above matter until the first is found, and while UTF-8 is checked
      // and not yet checked past this step.
      const bool high_matters =
          first_high == EdgePass::kNone || (check_utf8 && valid_utf8 && utf8_at < at + kStep);
      if (at > 0 && (!high_matters || utf8.MaySkip()) && skim.Step(data + at, high_matters)) {
        if (high_matters) utf8.Skipped();
        if (!skimming) lone += cr_pending;
        skimming = true;
        at += kStep;
        continue;
      }
      if (skimming) end_skim();
      look_at(data + at, kStep);
    }
    if (skimming) end_skim();
    if (valid_utf8) utf8_at = std::max(utf8_at, at);
    if (at < to && !found_nul) {
      // The text's last step is shorter: its bytes are looked at in a copy filled up with
      // blanks, which are none of the bytes looked for and end a UTF-8 sequence as its end does.
      unsigned char padded[kStep];
      std::memset(padded, ' ', kStep);
      std::memcpy(padded, data + at, to - at);
      look_at(padded, to - at);
    }
    // A text whose length is a whole number of steps has no short last step, whose blanks
    // would end a sequence cut short by the text's end.
    if (check_utf8 && valid_utf8 && !found_nul && data + at == bytes_end && !utf8.EndsWhole()) {
      valid_utf8 = false;
    }
    pass.read_to_ = at;
    pass.lone_ = lone;
    pass.cr_pending_ = cr_pending != 0;
    pass.first_high_ = first_high;
    pass.found_nul_ = found_nul;
    pass.valid_utf8_ = valid_utf8;
    pass.utf8_at_ = utf8_at;
  }

  // Checks the sequences from a step's first byte of 0x80 or above, one by one, on for a few
  // KiB or to the first NUL: one run, which the steps after it then leave alone.
  static TINTRA_ALWAYS_INLINE bool CheckSequences(const unsigned char* data, std::uint64_t high,
                                                  std::size_t at, std::size_t length,
                                                  std::size_t to, bool found_nul,
                                                  const unsigned char* bytes_end,
                                                  std::size_t& utf8_at) {
    if (high == 0) return true;
    const std::size_t first = at + static_cast<std::size_t>(std::countr_zero(high));
    const unsigned char* from = data + std::max(utf8_at, first);
    if (from >= data + at + length) return true;
    const unsigned char* stop = data + at + length;
    bool stops_at_nul = found_nul;
    if (!found_nul) {
      // A few KiB at a time, so that a text that soon fails is not searched to the end first.
      constexpr std::size_t kAhead = std::size_t{4} << 10;
      const std::size_t ahead = std::min(to - (at + length), kAhead);
      const void* nul = std::memchr(stop, 0, ahead);
      stops_at_nul = nul != nullptr;
      stop = stops_at_nul ? static_cast<const unsigned char*>(nul) : stop + ahead;
    }
    // A sequence cut by the NUL is cut by the text's end.
    const bool valid = ValidUtf8Until(from, stop, stops_at_nul ? stop : bytes_end);
    utf8_at = static_cast<std::size_t>(from - data);
    return valid;
  }

  // Appends [from, to) of `text` with its lone line ends as CR LF, to a string or to fixed
  // memory (FixedOutput).
  template <typename Steps, typename Out>
  static TINTRA_ALWAYS_INLINE void Append(std::string_view text, std::size_t from, std::size_t to,
                                          Out& out) {
    const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t copied = from;
    for (std::size_t at = from; at < to; at += kStep) {
      const std::size_t length = std::min(kStep, to - at);
      const StepMasks masks = ClassifyStep<Steps>(data + at, length);
      if ((masks.cr | masks.lf) == 0) continue;
      const bool cr_before_step = at > 0 && data[at - 1] == '\r';
      const bool lf_after_step = at + length < text.size() && data[at + length] == '\n';
      const std::uint64_t cr_before = (masks.cr << 1) | (cr_before_step ? 1 : 0);
      const std::uint64_t lf_after =
          (masks.lf >> 1) | (lf_after_step ? std::uint64_t{1} << (length - 1) : 0);
      const std::uint64_t lone_lf = masks.lf & ~cr_before;
      std::uint64_t lone = lone_lf | (masks.cr & ~lf_after);
      while (lone != 0) {
        const int bit = std::countr_zero(lone);
        const std::size_t end = at + static_cast<std::size_t>(bit);
        if ((lone_lf >> bit) & 1) {
          out.append(text.data() + copied, end - copied);
          out.push_back('\r');
          copied = end;  // the LF follows with the next stretch
        } else {
          out.append(text.data() + copied, end + 1 - copied);
          out.push_back('\n');
          copied = end + 1;
        }
        lone &= lone - 1;
      }
    }
    out.append(text.data() + copied, to - copied);
  }
};

namespace {

TINTRA_ALWAYS_INLINE bool SequenceCheck::Check(const unsigned char* data, const unsigned char*,
                                               std::uint64_t high, std::size_t at,
                                               std::size_t length, std::size_t to, bool found_nul,
                                               const unsigned char* bytes_end,
                                               std::size_t& utf8_at) {
  return EdgeSteps::CheckSequences(data, high, at, length, to, found_nul, bytes_end, utf8_at);
}

#if defined(TINTRA_EDGE_AVX2)
TINTRA_AVX2 inline bool VectorUtf8Check::Check(const unsigned char*, const unsigned char* step,
                                               std::uint64_t high, std::size_t, std::size_t length,
                                               std::size_t, bool found_nul, const unsigned char*,
                                               std::size_t&) {
  if (high == 0 && !EndsInsideASequence(previous_)) {
    previous_ = _mm256_setzero_si256();
    return true;
  }
  const __m256i first = Load(step);
  const __m256i second = Load(step + 32);
  const __m256i faults_first = Faults(first, previous_);
  const __m256i faults_second = Faults(second, first);
  previous_ = second;
  // Past a NUL the bytes are no text: only a fault at the NUL itself (a sequence it cuts) or
  // before it counts.
  const __m256i zero = _mm256_setzero_si256();
  const std::uint64_t clean =
      std::uint64_t{
          static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(faults_first, zero)))} |
      std::uint64_t{
          static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(faults_second, zero)))}
          << 32;
  const std::uint64_t counted = found_nul ? FirstBits(length + 1) : ~std::uint64_t{0};
  return (~clean & counted) == 0;
}
#endif

__attribute__((flatten)) void ReadScalar(EdgePass& pass, std::size_t to) {
  EdgeSteps::Read<ScalarSteps>(pass, to);
}
void AppendScalar(std::string_view text, std::size_t from, std::size_t to, std::string& out) {
  EdgeSteps::Append<ScalarSteps>(text, from, to, out);
}
void ExpandScalar(std::string_view text, std::size_t from, std::size_t to, FixedOutput& out) {
  EdgeSteps::Append<ScalarSteps>(text, from, to, out);
}

#if defined(__SSE2__)
__attribute__((flatten)) void ReadSse2(EdgePass& pass, std::size_t to) {
  EdgeSteps::Read<Sse2Steps>(pass, to);
}
void AppendSse2(std::string_view text, std::size_t from, std::size_t to, std::string& out) {
  EdgeSteps::Append<Sse2Steps>(text, from, to, out);
}
void ExpandSse2(std::string_view text, std::size_t from, std::size_t to, FixedOutput& out) {
  EdgeSteps::Append<Sse2Steps>(text, from, to, out);
}
#endif

#if defined(TINTRA_EDGE_AVX2)
TINTRA_AVX2 __attribute__((flatten)) void ReadAvx2(EdgePass& pass, std::size_t to) {
  EdgeSteps::Read<Avx2Steps>(pass, to);
}
TINTRA_AVX2 __attribute__((flatten)) void AppendAvx2(std::string_view text, std::size_t from,
                                                     std::size_t to, std::string& out) {
  EdgeSteps::Append<Avx2Steps>(text, from, to, out);
}
TINTRA_AVX2 __attribute__((flatten)) void ExpandAvx2(std::string_view text, std::size_t from,
                                                     std::size_t to, FixedOutput& out) {
  EdgeSteps::Append<Avx2Steps>(text, from, to, out);
}
#endif

}  // namespace

// Many bytes per test: a CR LF file has hundreds of thousands of line ends, and a search from one
// to the next would stop at each.
std::size_t CountLoneLineEnds(std::string_view bytes, std::size_t from, std::size_t to) {
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  const auto lone_at = [&](std::size_t at) -> std::size_t {
    if (data[at] == '\n') return at == 0 || data[at - 1] != '\r';
    if (data[at] == '\r') return at + 1 == size || data[at + 1] != '\n';
    return 0;
  };
  std::size_t lone = 0;
  std::size_t at = from;
  if (at == 0 && at < to) lone += lone_at(at++);  // from here on every byte has one before it
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  // The byte after the sixteen is read too, so the last sixteen of the text go byte by byte.
  while (to - at >= 16 && at + 17 <= size) {
    const std::size_t rounds = std::min<std::size_t>({255, (to - at) / 16, (size - at - 1) / 16});
    __m128i counters = _mm_setzero_si128();
    for (std::size_t i = 0; i < rounds; ++i, at += 16) {
      const auto* here_at = reinterpret_cast<const __m128i*>(data + at);
      const __m128i here = _mm_loadu_si128(here_at);
      const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at - 1));
      const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
      // A lone line end is -1 in its lane; no byte is both an LF and a CR.
      const __m128i lone_lf =
          _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(here, lf));
      const __m128i lone_cr = _mm_andnot_si128(_mm_cmpeq_epi8(after, lf), _mm_cmpeq_epi8(here, cr));
      counters = _mm_sub_epi8(counters, _mm_or_si128(lone_lf, lone_cr));
    }
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    lone += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
            static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
#endif
  for (; at < to; ++at) lone += lone_at(at);
  return lone;
}

EdgePass::EdgePass(std::string_view bytes, bool check_utf8)
    : bytes_(bytes), check_utf8_(check_utf8) {}

void EdgePass::Read(std::size_t to) {
  to = std::min(to, bytes_.size());
  // Steps start at multiples of 64, so that only the text's last one is short.
  if (to < bytes_.size()) to -= to % kStep;
  switch (CurrentEdgeForm()) {
#if defined(TINTRA_EDGE_AVX2)
    case EdgeForm::Avx2:
      ReadAvx2(*this, to);
      return;
#endif
#if defined(__SSE2__)
    case EdgeForm::Sse2:
      ReadSse2(*this, to);
      return;
#endif
    default:
      ReadScalar(*this, to);
      return;
  }
}

void AppendWithCrLf(std::string_view text, std::string& out) {
  edge_detail::AppendPieceWithCrLf(text, 0, text.size(), out);
}

void ExpandPieceInto(std::string_view text, std::size_t from, std::size_t to, FixedOutput& out) {
  switch (CurrentEdgeForm()) {
#if defined(TINTRA_EDGE_AVX2)
    case EdgeForm::Avx2:
      ExpandAvx2(text, from, to, out);
      return;
#endif
#if defined(__SSE2__)
    case EdgeForm::Sse2:
      ExpandSse2(text, from, to, out);
      return;
#endif
    default:
      ExpandScalar(text, from, to, out);
      return;
  }
}

namespace edge_detail {

void AppendPieceWithCrLf(std::string_view text, std::size_t from, std::size_t to,
                         std::string& out) {
  switch (CurrentEdgeForm()) {
#if defined(TINTRA_EDGE_AVX2)
    case EdgeForm::Avx2:
      AppendAvx2(text, from, to, out);
      return;
#endif
#if defined(__SSE2__)
    case EdgeForm::Sse2:
      AppendSse2(text, from, to, out);
      return;
#endif
    default:
      AppendScalar(text, from, to, out);
      return;
  }
}

}  // namespace edge_detail

}  // namespace tintra::platform
