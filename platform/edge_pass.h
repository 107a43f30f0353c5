// One look at every byte of a source before the scan, 64 bytes a step: where the first NUL cuts
// the text, how many lone line ends it holds (LFs no CR precedes, CRs no LF follows), whether
// it has a byte of 0x80 or above, and whether it is valid UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
//
// A source of many megabytes used to be read once for each of these; one pass reads it once,
// in pieces, so that a mapped file's pages can be handed back behind it. Where the processor
// has AVX2 the bytes are classified 32 at a time, else 16 at a time with SSE2 (every x86-64
// has it), else byte by byte; all forms give the same findings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tintra::platform {

enum class EdgeForm { Avx2, Sse2, Scalar };

// True when this build has `form` and this processor runs it.
bool EdgeFormRuns(EdgeForm form);
// The form later passes use: the one asked for, or the next slower one that runs. The fastest
// that runs is the default; tests and benchmarks set the others side by side.
void SetEdgeForm(EdgeForm form);
EdgeForm CurrentEdgeForm();

class EdgePass {
 public:
  // `check_utf8` false leaves the UTF-8 findings out, for text whose encoding is not judged.
  EdgePass(std::string_view bytes, bool check_utf8);

  // Looks at the bytes from where the last call ended up to `to` (rounded down to a multiple
  // of 64 unless it is the end), or to the first NUL before it.
  void Read(std::size_t to);

  bool FoundNul() const { return found_nul_; }
  // Where the first NUL is, or how far the pass has read.
  std::size_t TextSize() const { return read_to_; }
  // The lone line ends of the text read so far; a CR that ends it counts as lone, as it is
  // when nothing follows.
  std::size_t LoneLineEnds() const { return lone_ + (cr_pending_ ? 1 : 0); }
  bool AnyHighByte() const { return first_high_ != kNone; }
  // Where the first byte of 0x80 or above is; the text before it is ASCII.
  std::size_t FirstHighByte() const { return first_high_; }
  // False from the first byte that is not part of a valid UTF-8 sequence on.
  bool ValidUtf8() const { return valid_utf8_; }
  // While valid: how far UTF-8 is checked, at or a few bytes past TextSize() (a sequence that
  // begins before it is checked whole).
  std::size_t Utf8CheckedTo() const { return utf8_at_; }

 private:
  static constexpr std::size_t kNone = ~std::size_t{0};

  friend struct EdgeSteps;
  std::string_view bytes_;
  std::size_t read_to_ = 0;
  bool found_nul_ = false;
  std::size_t lone_ = 0;
  bool cr_pending_ = false;  // the last byte read is a CR: lone unless an LF comes next
  std::size_t first_high_ = kNone;
  bool check_utf8_;
  bool valid_utf8_ = true;
  std::size_t utf8_at_ = 0;
};

// The length of the valid UTF-8 sequence at `at` (before `end`), or 0 when it is not one.
std::size_t Utf8SequenceLength(const unsigned char* at, const unsigned char* end);

// Appends `text` to `out` with every lone LF and every lone CR as CR LF, a piece of `piece`
// bytes at a time, telling `passed` after each how far it has read.
template <typename Passed>
void AppendWithCrLf(std::string_view text, std::string& out, std::size_t piece, Passed passed);

// The same, for a caller that needs no word of its progress.
void AppendWithCrLf(std::string_view text, std::string& out);

// Where an expansion into memory of a fixed size goes: the first `skip` bytes of the expansion
// are left out, and what does not fit in `room` is dropped. It writes nothing but the memory at
// `at` and calls nothing that allocates or locks, so a signal handler may use it.
struct FixedOutput {
  static constexpr std::size_t kBlock = 64;

  char* at;
  std::size_t skip;
  std::size_t room;
  // Where the bytes to append may be read a whole block at a time: most stretches between line
  // ends are shorter than a block, and one fixed-size copy costs less than a call that measures.
  const char* readable_end = nullptr;

  void append(const char* bytes, std::size_t count) {
    if (count <= kBlock && skip == 0 && room >= kBlock &&
        readable_end - bytes >= static_cast<std::ptrdiff_t>(kBlock)) {
      std::memcpy(at, bytes, kBlock);  // the bytes past `count` are written over next
      at += count;
      room -= count;
      return;
    }
    const std::size_t skipped = count < skip ? count : skip;
    skip -= skipped;
    count -= skipped;
    if (count > room) count = room;
    std::memcpy(at, bytes + skipped, count);
    at += count;
    room -= count;
  }
  void push_back(char byte) {
    if (skip != 0) {
      --skip;
    } else if (room != 0) {
      *at++ = byte;
      --room;
    }
  }
};

// [from, to) of `text` with its lone line ends as CR LF, into `out`; a CR at to - 1 looks at
// text[to]. Safe in a signal handler.
void ExpandPieceInto(std::string_view text, std::size_t from, std::size_t to, FixedOutput& out);

// The lone line ends among the bytes [from, to) of `text`; a CR at to - 1 is lone unless
// text[to] is an LF. Safe in a signal handler.
std::size_t CountLoneLineEnds(std::string_view text, std::size_t from, std::size_t to);

namespace edge_detail {
// Appends [from, to) of `text`, lone line ends as CR LF; a CR at to - 1 looks at text[to].
void AppendPieceWithCrLf(std::string_view text, std::size_t from, std::size_t to, std::string& out);
}  // namespace edge_detail

template <typename Passed>
void AppendWithCrLf(std::string_view text, std::string& out, std::size_t piece, Passed passed) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t to = text.size() - at > piece ? at + piece : text.size();
    edge_detail::AppendPieceWithCrLf(text, at, to, out);
    passed(to);
    at = to;
  }
}

}  // namespace tintra::platform
