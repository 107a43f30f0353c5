#include "platform/source_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/source_type.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tintra::platform {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `at`, or 0 when it is not one.
std::size_t SequenceLength(const unsigned char* at, const unsigned char* end) {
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

// The first byte of 0x80 or above at or after `at`, sixteen or eight bytes per test where it
// can.
const unsigned char* SkipAscii(const unsigned char* at, const unsigned char* end) {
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

// The LFs that no CR precedes, many bytes per test: a CR LF file has hundreds of thousands of
// LFs, and a search from one to the next would stop at each.
std::size_t CountLoneLineFeeds(std::string_view bytes) {
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  std::size_t lone = 0;
  if (at < end && *at == '\n') ++lone;
  ++at;  // from here on every byte has one before it
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  while (end - at >= 16) {
    const std::size_t rounds = std::min<std::size_t>(255, static_cast<std::size_t>(end - at) / 16);
    __m128i counters = _mm_setzero_si128();
    for (std::size_t i = 0; i < rounds; ++i, at += 16) {
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 1));
      // A lone LF is -1 in its lane: an LF whose byte before is no CR.
      counters = _mm_sub_epi8(
          counters, _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(here, lf)));
    }
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    lone += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
            static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
#endif
  for (; at < end; ++at) lone += *at == '\n' && at[-1] != '\r';
  return lone;
}

}  // namespace

namespace {

// Validates UTF-8 from `at` until at least `stop` (a sequence that begins before it is read
// whole); false at the first byte that is not part of a valid sequence.
bool ValidUtf8Until(const unsigned char*& at, const unsigned char* stop, const unsigned char* end,
                    bool& any_high) {
  while (at < stop) {
    at = SkipAscii(at, stop);
    if (at == stop) break;
    const std::size_t length = SequenceLength(at, end);
    if (length == 0) return false;
    any_high = true;
    at += length;
  }
  return true;
}

// The pieces in which the passes over a mapped text go, telling the caller after each how far
// they have read.
constexpr std::size_t kPassPiece = std::size_t{4} << 20;

std::size_t PieceEnd(std::size_t at, std::size_t size) {
  return std::min(size, at + kPassPiece);
}

bool IsUtf8TextInPieces(std::string_view bytes, const PassedBytes& passed) {
  const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = begin + bytes.size();
  const unsigned char* at = begin;
  bool any_high = false;
  while (at < end) {
    const std::size_t stop = PieceEnd(static_cast<std::size_t>(at - begin), bytes.size());
    if (!ValidUtf8Until(at, begin + stop, end, any_high)) return false;
    if (passed) passed(static_cast<std::size_t>(at - begin));
  }
  return any_high;
}

std::string_view TextBeforeNulInPieces(std::string_view bytes, const PassedBytes& passed) {
  for (std::size_t at = 0; at < bytes.size(); at = PieceEnd(at, bytes.size())) {
    const std::size_t length = PieceEnd(at, bytes.size()) - at;
    if (const void* nul = std::memchr(bytes.data() + at, '\0', length)) {
      return bytes.substr(0,
                          static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data()));
    }
    if (passed) passed(at + length);
  }
  return bytes;
}

std::size_t CountLoneLineFeedsInPieces(std::string_view bytes, const PassedBytes& passed) {
  std::size_t lone = 0;
  for (std::size_t at = 0; at < bytes.size(); at = PieceEnd(at, bytes.size())) {
    const std::size_t length = PieceEnd(at, bytes.size()) - at;
    lone += CountLoneLineFeeds(bytes.substr(at, length));
    // A piece that begins with the LF of a CR LF took it for a lone one.
    if (at > 0 && bytes[at] == '\n' && bytes[at - 1] == '\r') --lone;
    if (passed) passed(at + length);
  }
  return lone;
}

}  // namespace

bool IsUtf8Text(std::string_view bytes) {
  return IsUtf8TextInPieces(bytes, nullptr);
}

void ExpandLoneLineFeeds(std::string& bytes) {
  std::size_t lone = CountLoneLineFeeds(bytes);
  if (lone == 0) return;
  // From the back, so that every byte moves once and no second buffer is needed.
  std::size_t from = bytes.size();
  bytes.resize(bytes.size() + lone);
  std::size_t to = bytes.size();
  char* const data = bytes.data();
  while (lone != 0) {
    const char* line_feed = static_cast<const char*>(memrchr(data, '\n', from));
    const std::size_t at = static_cast<std::size_t>(line_feed - data);
    const std::size_t tail = from - at;  // the LF and what follows it
    to -= tail;
    std::memmove(data + to, data + at, tail);
    from = at;
    if (at == 0 || data[at - 1] != '\r') {
      data[--to] = '\r';
      --lone;
    }
  }
}

namespace {

// The encoding of text whose line ends are already prepared, and the text without its mark.
SourceText JudgeEncoding(std::string_view text, const PassedBytes& passed = {}) {
  if (!IsUtf8TextInPieces(text, passed)) return {text, TextEncoding::CodePage};
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  return {text, TextEncoding::Utf8};
}

}  // namespace

SourceText PrepareSourceText(std::string& bytes) {
  bytes.resize(TextBeforeNul(bytes).size());
  ExpandLoneLineFeeds(bytes);
  return JudgeEncoding(bytes);
}

SourceText PrepareMappedText(std::string_view bytes, std::string& copy, const PassedBytes& passed) {
  std::string_view text = TextBeforeNulInPieces(bytes, passed);
  if (const std::size_t lone = CountLoneLineFeedsInPieces(text, passed); lone != 0) {
    copy.reserve(text.size() + lone);
    copy.assign(text);
    ExpandLoneLineFeeds(copy);
    return JudgeEncoding(copy);  // the copy is the process's own memory: nothing to hand back
  }
  return JudgeEncoding(text, passed);
}

}  // namespace tintra::platform
