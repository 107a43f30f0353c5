#include "platform/source_text.h"

#include <cstdint>
#include <cstring>

#include "engine/source_type.h"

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

// The first byte of 0x80 or above at or after `at`, eight bytes per test where it can.
const unsigned char* SkipAscii(const unsigned char* at, const unsigned char* end) {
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

}  // namespace

bool IsUtf8Text(std::string_view bytes) {
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = at + bytes.size();
  bool any_high = false;
  while (true) {
    at = SkipAscii(at, end);
    if (at == end) return any_high;
    const std::size_t length = SequenceLength(at, end);
    if (length == 0) return false;
    any_high = true;
    at += length;
  }
}

void ExpandLoneLineFeeds(std::string& bytes) {
  std::size_t lone = 0;
  for (const char* at = bytes.data();
       (at = static_cast<const char*>(std::memchr(at, '\n', bytes.data() + bytes.size() - at)));
       ++at) {
    if (at == bytes.data() || at[-1] != '\r') ++lone;
  }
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

SourceText PrepareSourceText(std::string& bytes) {
  bytes.resize(TextBeforeNul(bytes).size());
  ExpandLoneLineFeeds(bytes);
  std::string_view text = bytes;
  if (!IsUtf8Text(text)) return {text, TextEncoding::CodePage};
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  return {text, TextEncoding::Utf8};
}

}  // namespace tintra::platform
