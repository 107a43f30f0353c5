// The shuffle form of the bulk copy: sixteen source bytes per step, classified at once by two
// nibble lookups, each half of eight written with its spaces expanded to "&nbsp;" by one byte
// shuffle from a ready order per pattern of spaces, instead of a step per byte. Comments and
// strings take this form; the top level, whose stretches are short, does not.
//
// Compiled for SSSE3 on its own; callers run it only when the processor has it (see
// scan_path.h). Every byte it does not expand itself goes by the context's packed table, as in
// the other forms, so all write the same bytes.
#pragma once

#include <cstddef>

#include "engine/output_buffer.h"
#include "engine/stretch_bytes.h"

namespace tintra {

// The bytes of one step: the sixteen loaded and classified together.
inline constexpr std::size_t kShuffleStep = 16;
// The space text the shuffle orders are made for: "&nbsp;" is six bytes.
inline constexpr std::size_t kShuffledSpaceSize = 6;

// Writes the bytes from `at` on as `kinds` says (its shuffle must not be None) until the first
// byte that ends the bulk copy or until fewer than kShuffleStep bytes remain; returns where it
// stopped.
const char* ExpandShuffled(const char* at, const char* end, const ByteSet& kinds,
                           OutputBuffer& out);

}  // namespace tintra
