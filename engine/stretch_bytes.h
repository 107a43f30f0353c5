// What every byte means to the bulk copy of one context of a scanner (top level, comment,
// string): the rules (which bytes are special there and what each becomes) and, apart from
// them, the speed plan (which form of the loops runs the context). The rules decide the bytes
// written; the plan only how fast, so a rule is changed in one place and every form follows.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tintra {

// What a byte means to the bulk copy of one context of a scanner.
enum class StretchByte : std::uint8_t {
  Copy,     // written as it is
  Rewrite,  // written as its replacement from the rewriting table
  Stop,     // ends the stretch: the scanner decides
  Long,     // its replacement is too long for a slot: written on its own, the stretch goes on
};

// Distinct bytes in the order they were first added. Room for every byte value, so no rule
// table can outgrow it.
class ByteList {
 public:
  void Add(unsigned char byte) {
    if (present_[byte]) return;
    present_[byte] = true;
    bytes_[size_++] = byte;
  }
  std::size_t size() const { return size_; }
  const unsigned char* begin() const { return bytes_.data(); }
  const unsigned char* end() const { return bytes_.data() + size_; }

 private:
  std::array<unsigned char, 256> bytes_{};
  std::array<bool, 256> present_{};
  std::size_t size_ = 0;
};

// The rules of one context: what each byte becomes.
struct StretchRules {
  std::array<StretchByte, 256> kinds{};
  // Per byte its replacement (up to seven bytes, in memory order) with its length in the last
  // byte, or kHalt for the bytes that end the bulk copy (Stop and Long).
  std::array<std::uint64_t, 256> packed{};
  static constexpr std::uint64_t kHalt = ~std::uint64_t{0};
  // The bytes that are not simply copied but for the word bytes: the rewritten ones, CR and the
  // scanner's stops.
  ByteList special;
  // Every word byte is a Stop too (the top level, where each word is looked up).
  bool words_stop = false;

  StretchByte operator[](std::size_t byte) const { return kinds[byte]; }
};

// The speed plan of one context: which loops run it. Each form covers only contexts its fixed
// sizes fit; a context they do not fit takes the next form, so the plan never changes a byte.
struct StretchPlan {
  // When few bytes of this context are not simply copied and spaces are, the copy searches
  // eight bytes at a time for these; otherwise candidate_count is 0 (the dense loop).
  static constexpr std::size_t kMaxCandidates = 6;
  std::array<unsigned char, kMaxCandidates> candidates{};
  std::size_t candidate_count = 0;
  // With the vector form of the loops: every byte of this context that is not simply copied,
  // when there are at most kMaxVectorBytes of them (vector_count, else 0). Sixteen bytes are
  // tested at once; the copied ones between two such bytes move as one block.
  static constexpr std::size_t kMaxVectorBytes = 8;
  std::array<unsigned char, kMaxVectorBytes> vector_bytes{};
  std::size_t vector_count = 0;
  // With the shuffle form of the loops: how this context's spaces go through a step of sixteen
  // bytes (None: this context is left to the other forms), and the bytes that end a step, as a
  // table by low nibble whose bit h stands for the byte 16 * h + nibble (only ASCII bytes end a
  // step). Those are the bytes that are not simply copied, but for the expanded space.
  enum class Shuffle : std::uint8_t { None, CopySpaces, ExpandSpaces };
  Shuffle shuffle = Shuffle::None;
  std::array<std::uint8_t, 16> step_ends{};
};

// A context as the loops read it.
struct ByteSet : StretchRules, StretchPlan {};

// The length of a packed replacement.
constexpr std::size_t PackedSize(std::uint64_t packed) {
  return std::endian::native == std::endian::little ? packed >> 56 : packed & 0xFF;
}

}  // namespace tintra
