#include "platform/source_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/source_type.h"
#include "platform/ascii_skip.h"
#include "platform/edge_pass.h"
#include "platform/encoding_judgement.h"
#include "platform/expanded_window.h"

namespace tintra::platform {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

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

// Reads on to `to` a piece of the index at a time, noting the lone line ends before each piece
// that begins inside the text.
void ReadCountingPieces(std::string_view bytes, EdgePass& pass, std::size_t to,
                        LoneLineEndIndex& index) {
  for (std::size_t next = index.before.size() * index.piece; next < to && !pass.FoundNul();
       next += index.piece) {
    pass.Read(next);
    if (pass.FoundNul()) break;
    // The pass counts a CR it ends at as lone; it is not when the next byte is an LF.
    const bool lf_after_cr = bytes[next - 1] == '\r' && bytes[next] == '\n';
    index.before.push_back(pass.LoneLineEnds() - (lf_after_cr ? 1 : 0));
  }
}

// One pass in pieces: the first NUL, the lone line ends and, for `Auto`, the encoding. Valid
// UTF-8 with a byte of 0x80 or above is weighed against its code-page reading (unless a
// byte-order mark says what it is) as the pass goes, from its first such byte on.
// With `index`, the lone line ends before each of its pieces are counted on the way.
EdgeFindings LookAtEdge(std::string_view bytes, EncodingChoice choice, const PassedBytes& passed,
                        LoneLineEndIndex* index = nullptr) {
  const bool judged = choice == EncodingChoice::Auto;
  const bool weigh = judged && !bytes.starts_with(kUtf8ByteOrderMark);
  EdgePass pass(bytes, judged);
  EncodingJudge judge(bytes);
  bool weighing = false;
  if (index != nullptr) index->before.assign(1, 0);
  for (std::size_t at = 0; at < bytes.size() && !pass.FoundNul(); at = PieceEnd(at, bytes.size())) {
    if (index != nullptr) ReadCountingPieces(bytes, pass, PieceEnd(at, bytes.size()), *index);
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

namespace {

// The mapped text with its lone line ends as CR LF, copied front to back in pieces, so that the
// mapped pages behind can be handed back while the copy grows; the copy is the process's own
// memory.
SourceText CopiedWithCrLf(std::string_view text, const EdgeFindings& findings, std::string& copy,
                          const PassedBytes& passed, EncodingChoice choice) {
  copy.clear();
  copy.reserve(text.size() + findings.lone_line_ends);
  AppendWithCrLf(text, copy, kPassPiece, [&passed](std::size_t offset) {
    if (passed) passed(offset);
  });
  return WithEncoding(copy, choice, findings.encoding);
}

}  // namespace

SourceText PrepareMappedText(std::string_view bytes, std::string& copy, const PassedBytes& passed,
                             EncodingChoice choice) {
  const EdgeFindings findings = LookAtEdge(bytes, choice, passed);
  const std::string_view text = bytes.substr(0, findings.text_size);
  if (findings.lone_line_ends == 0) return WithEncoding(text, choice, findings.encoding);
  return CopiedWithCrLf(text, findings, copy, passed, choice);
}

SourceText PrepareMappedText(std::string_view bytes, PreparedStore& store,
                             const PassedBytes& passed, EncodingChoice choice,
                             const WindowLayout& layout) {
  const bool windowed = bytes.size() >= layout.from_size;
  LoneLineEndIndex index;
  // A piece is a whole number of the pass's steps of 64 bytes.
  index.piece = std::max<std::size_t>(64, layout.index_piece / 64 * 64);
  const EdgeFindings findings = LookAtEdge(bytes, choice, passed, windowed ? &index : nullptr);
  const std::string_view text = bytes.substr(0, findings.text_size);
  if (findings.lone_line_ends == 0) return WithEncoding(text, choice, findings.encoding);
  if (windowed) {
    store.window = ExpandedWindow::Open(text, findings.lone_line_ends, std::move(index), layout);
    if (store.window) return WithEncoding(store.window->Text(), choice, findings.encoding);
  }
  return CopiedWithCrLf(text, findings, store.copy, passed, choice);
}

}  // namespace tintra::platform
