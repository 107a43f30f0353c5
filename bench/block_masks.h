// What one pass that classifies a text 64 bytes at a time costs, before any scan reads it: the
// first stage of a scanner that reads bits instead of bytes (as simdjson's first stage turns
// JSON into masks of its structural bytes). Each block of 64 bytes becomes three masks, one bit
// a byte: the word bytes, the bytes where a C scanner's stretch must stop or be rewritten at
// the top level (quotes, "/", "<", ">", "&", space, tab, CR, LF) and the bytes of 0x80 or
// above. The masks go into a window of blocks that is used again for each piece of the text,
// as a scanner that runs behind the classification would read them, so memory stays flat.
//
// A measurement for the benchmark only; the engine's scanners do not use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tintra::bench {

struct BlockMasks {
  std::uint64_t word = 0;
  std::uint64_t stop = 0;
  std::uint64_t high = 0;
};

enum class MaskForm { Scalar, Ssse3, Avx2 };

// Whether the processor runs `form`.
bool Runs(MaskForm form);

// Classifies `text` in pieces of `window.size()` blocks (the last block padded with zeros);
// returns a checksum of every mask, so that the work cannot be left out.
std::uint64_t ClassifyText(std::string_view text, MaskForm form, std::vector<BlockMasks>& window);

}  // namespace tintra::bench
