#include "platform/source_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/source_type.h"
#include "platform/ascii_skip.h"
#include "platform/encoding_judgement.h"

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

// The lone line ends at [from, to) of `bytes`: LFs no CR precedes and CRs no LF follows, many
// bytes per test. A CR LF file has hundreds of thousands of line ends, and a search from one to
// the next would stop at each.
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

// The encoding of valid UTF-8, judged as the passes go; the code page for text that is not.
TextEncoding JudgeInPieces(std::string_view bytes, bool weigh, const PassedBytes& passed) {
  const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = begin + bytes.size();
  const unsigned char* at = begin;
  bool any_high = false;
  EncodingJudge judge(bytes);
  while (at < end) {
    const std::size_t stop = PieceEnd(static_cast<std::size_t>(at - begin), bytes.size());
    if (!ValidUtf8Until(at, begin + stop, end, any_high)) return TextEncoding::CodePage;
    if (weigh && judge.NeedsMore()) judge.Read(static_cast<std::size_t>(at - begin));
    if (passed) passed(static_cast<std::size_t>(at - begin));
  }
  if (!any_high) return TextEncoding::CodePage;
  return weigh ? judge.Verdict() : TextEncoding::Utf8;
}

bool IsUtf8TextInPieces(std::string_view bytes, const PassedBytes& passed) {
  return JudgeInPieces(bytes, false, passed) == TextEncoding::Utf8;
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

std::size_t CountLoneLineEndsInPieces(std::string_view bytes, const PassedBytes& passed) {
  std::size_t lone = 0;
  for (std::size_t at = 0; at < bytes.size(); at = PieceEnd(at, bytes.size())) {
    const std::size_t to = PieceEnd(at, bytes.size());
    lone += CountLoneLineEnds(bytes, at, to);
    if (passed) passed(to);
  }
  return lone;
}

}  // namespace

bool IsUtf8Text(std::string_view bytes) {
  return IsUtf8TextInPieces(bytes, nullptr);
}

void ExpandLoneLineEnds(std::string& bytes) {
  std::size_t lone = CountLoneLineEnds(bytes, 0, bytes.size());
  if (lone == 0) return;
  // From the back, so that every byte moves once and no second buffer is needed.
  std::size_t from = bytes.size();
  bytes.resize(bytes.size() + lone);
  std::size_t to = bytes.size();
  char* const data = bytes.data();
  const auto last_of = [data](char byte, std::size_t before) -> std::size_t {
    const void* found = memrchr(data, byte, before);
    return found == nullptr ? std::string::npos
                            : static_cast<std::size_t>(static_cast<const char*>(found) - data);
  };
  std::size_t last_lf = last_of('\n', from);
  std::size_t last_cr = last_of('\r', from);
  bool lf_follows = false;  // the byte after the one at hand was an LF of the text
  while (lone != 0) {
    const bool is_lf =
        last_cr == std::string::npos || (last_lf != std::string::npos && last_lf > last_cr);
    const std::size_t at = is_lf ? last_lf : last_cr;
    const std::size_t tail = from - at - 1;  // what follows the line-end byte
    to -= tail;
    std::memmove(data + to, data + at + 1, tail);
    const bool follows_directly = tail == 0 && lf_follows;
    if (is_lf) {
      data[--to] = '\n';
      if (at == 0 || data[at - 1] != '\r') {
        data[--to] = '\r';
        --lone;
      }
      last_lf = last_of('\n', at);
    } else {
      if (!follows_directly) {
        data[--to] = '\n';
        --lone;
      }
      data[--to] = '\r';
      last_cr = last_of('\r', at);
    }
    lf_follows = is_lf;
    from = at;
  }
}

namespace {

constexpr std::string_view kEncodingNames[] = {"auto", "gbk", "utf-8"};

// The encoding of text whose line ends are already prepared, and the text without its mark.
SourceText ChooseEncoding(std::string_view text, EncodingChoice choice,
                          const PassedBytes& passed = {}) {
  TextEncoding encoding = TextEncoding::CodePage;
  switch (choice) {
    case EncodingChoice::Gbk:
      return {text, TextEncoding::CodePage};
    case EncodingChoice::Utf8:
      encoding = TextEncoding::Utf8;
      break;
    case EncodingChoice::Auto:
      // A byte-order mark on valid UTF-8 says what the text is; nothing to weigh.
      encoding = JudgeInPieces(text, !text.starts_with(kUtf8ByteOrderMark), passed);
      break;
  }
  if (encoding == TextEncoding::Utf8 && text.starts_with(kUtf8ByteOrderMark)) {
    text.remove_prefix(kUtf8ByteOrderMark.size());
  }
  return {text, encoding};
}

}  // namespace

std::optional<EncodingChoice> ParseEncodingChoice(std::string_view name) {
  std::string lowered(name);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (std::size_t i = 0; i < std::size(kEncodingNames); ++i) {
    if (lowered == kEncodingNames[i]) return static_cast<EncodingChoice>(i);
  }
  return std::nullopt;
}

std::string_view EncodingChoiceName(EncodingChoice choice) {
  return kEncodingNames[static_cast<std::size_t>(choice)];
}

SourceText PrepareSourceText(std::string& bytes, EncodingChoice choice) {
  bytes.resize(TextBeforeNul(bytes).size());
  ExpandLoneLineEnds(bytes);
  return ChooseEncoding(bytes, choice);
}

SourceText PrepareMappedText(std::string_view bytes, std::string& copy, const PassedBytes& passed,
                             EncodingChoice choice) {
  std::string_view text = TextBeforeNulInPieces(bytes, passed);
  if (const std::size_t lone = CountLoneLineEndsInPieces(text, passed); lone != 0) {
    copy.reserve(text.size() + lone);
    copy.assign(text);
    ExpandLoneLineEnds(copy);
    // The copy is the process's own memory: nothing to hand back.
    return ChooseEncoding(copy, choice);
  }
  return ChooseEncoding(text, choice, passed);
}

}  // namespace tintra::platform
