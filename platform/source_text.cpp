#include "platform/source_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/source_type.h"
#include "platform/ascii_skip.h"
#include "platform/edge_pass.h"
#include "platform/encoding_judgement.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tintra::platform {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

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

// The pieces in which the passes over a mapped text go, telling the caller after each how far
// they have read.
constexpr std::size_t kPassPiece = std::size_t{4} << 20;

std::size_t PieceEnd(std::size_t at, std::size_t size) {
  return std::min(size, at + kPassPiece);
}

// What the one pass over a source finds: where the text ends, how many of its line ends are
// lone, and the encoding when it is judged.
struct EdgeFindings {
  std::size_t text_size = 0;
  std::size_t lone_line_ends = 0;
  TextEncoding encoding = TextEncoding::CodePage;
};

// The judge looks a few bytes past what it is told to read, to finish a character or a word;
// it must know whether the text ends there (a NUL the pass has not reached yet).
std::size_t KnownTextEnd(std::string_view bytes, const EdgePass& pass, std::size_t judged_to) {
  if (pass.FoundNul()) return pass.TextSize();
  constexpr std::size_t kJudgeLooksAhead = 4;
  const std::size_t from = pass.TextSize();
  const std::size_t to = std::min(bytes.size(), std::max(from, judged_to) + kJudgeLooksAhead);
  if (from < to) {
    if (const void* nul = std::memchr(bytes.data() + from, '\0', to - from)) {
      return static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data());
    }
  }
  return bytes.size();
}

// One pass in pieces: the first NUL, the lone line ends and, for `Auto`, the encoding. Valid
// UTF-8 with a byte of 0x80 or above is weighed against its code-page reading (unless a
// byte-order mark says what it is) as the pass goes, from its first such byte on.
EdgeFindings LookAtEdge(std::string_view bytes, EncodingChoice choice, const PassedBytes& passed) {
  const bool judged = choice == EncodingChoice::Auto;
  const bool weigh = judged && !bytes.starts_with(kUtf8ByteOrderMark);
  EdgePass pass(bytes, judged);
  EncodingJudge judge(bytes);
  bool weighing = false;
  for (std::size_t at = 0; at < bytes.size() && !pass.FoundNul(); at = PieceEnd(at, bytes.size())) {
    pass.Read(PieceEnd(at, bytes.size()));
    if (weigh && pass.ValidUtf8() && pass.AnyHighByte() && judge.NeedsMore()) {
      const std::size_t checked = pass.Utf8CheckedTo();
      judge.EndTextAt(KnownTextEnd(bytes, pass, checked));
      if (!weighing) judge.PassAscii(pass.FirstHighByte());
      weighing = true;
      judge.Read(checked);
    }
    if (passed) passed(pass.TextSize());
  }
  EdgeFindings findings{pass.TextSize(), pass.LoneLineEnds(), TextEncoding::CodePage};
  if (judged && pass.ValidUtf8() && pass.AnyHighByte()) {
    findings.encoding = weighing ? judge.Verdict() : TextEncoding::Utf8;
  }
  return findings;
}

// The text as the encoding says it is read: a UTF-8 text's byte-order mark is not text.
SourceText WithEncoding(std::string_view text, EncodingChoice choice, TextEncoding judged) {
  switch (choice) {
    case EncodingChoice::Gbk:
      return {text, TextEncoding::CodePage};
    case EncodingChoice::Utf8:
      judged = TextEncoding::Utf8;
      break;
    case EncodingChoice::Auto:
      break;
  }
  if (judged == TextEncoding::Utf8 && text.starts_with(kUtf8ByteOrderMark)) {
    text.remove_prefix(kUtf8ByteOrderMark.size());
  }
  return {text, judged};
}

// Every lone line end of `bytes`, `lone` of them, becomes CR LF in place.
void ExpandCountedLoneLineEnds(std::string& bytes, std::size_t lone);

}  // namespace

bool IsUtf8Text(std::string_view bytes) {
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = at + bytes.size();
  bool any_high = false;
  while (at < end) {
    at = SkipAscii(at, end);
    if (at == end) break;
    const std::size_t length = Utf8SequenceLength(at, end);
    if (length == 0) return false;
    any_high = true;
    at += length;
  }
  return any_high;
}

void ExpandLoneLineEnds(std::string& bytes) {
  ExpandCountedLoneLineEnds(bytes, CountLoneLineEnds(bytes, 0, bytes.size()));
}

namespace {

void ExpandCountedLoneLineEnds(std::string& bytes, std::size_t lone) {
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

}  // namespace

namespace {

constexpr std::string_view kEncodingNames[] = {"auto", "gbk", "utf-8"};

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
  const EdgeFindings findings = LookAtEdge(bytes, choice, {});
  bytes.resize(findings.text_size);
  ExpandCountedLoneLineEnds(bytes, findings.lone_line_ends);
  return WithEncoding(bytes, choice, findings.encoding);
}

SourceText PrepareMappedText(std::string_view bytes, std::string& copy, const PassedBytes& passed,
                             EncodingChoice choice) {
  const EdgeFindings findings = LookAtEdge(bytes, choice, passed);
  const std::string_view text = bytes.substr(0, findings.text_size);
  if (findings.lone_line_ends == 0) return WithEncoding(text, choice, findings.encoding);
  // Copied front to back in pieces, so that the mapped pages behind can be handed back while
  // the copy grows; the copy is the process's own memory.
  copy.clear();
  copy.reserve(text.size() + findings.lone_line_ends);
  AppendWithCrLf(text, copy, kPassPiece, [&passed](std::size_t offset) {
    if (passed) passed(offset);
  });
  return WithEncoding(copy, choice, findings.encoding);
}

}  // namespace tintra::platform
