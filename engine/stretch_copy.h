// The loops of the bulk copy: the bytes of one stretch of a context written as its rules say,
// in the form its plan names. Every form reads the same packed replacements, so all write the
// same bytes; they differ only in how many bytes one test covers.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/output_buffer.h"
#include "engine/shuffle_expand.h"
#include "engine/stretch_bytes.h"
#include "engine/swar.h"

namespace tintra {

class StretchCopy {
 public:
  // Every byte of a stretch is written as one eight-byte store of its packed replacement (at
  // most seven bytes long), and the cursor moves by that replacement's length: n bytes never
  // write beyond 8 * n bytes from where they start.
  static constexpr std::size_t kPackedStore = 8;
  static_assert(sizeof(std::uint64_t) == kPackedStore);
  // The bytes the short loop takes before a stretch goes on to the bulk loops.
  static constexpr std::size_t kShort = 8;

  // Up to kShort bytes from `at`: returns where it stopped, at a byte that ends the bulk copy,
  // at `end` or after kShort bytes.
  static const char* Short(OutputBuffer& buffer, const char* at, const char* end,
                           const ByteSet& kinds) {
    const char* short_end = at + std::min<std::size_t>(kShort, static_cast<std::size_t>(end - at));
    char* out = buffer.Claim(kShort * kPackedStore + kSlack);
    if (short_end - at == kShort) {
      at += PutEight(out, kinds, at);
    } else {
      for (; at < short_end; ++at) {
        if (!PutPacked(out, kinds, *at)) break;
      }
    }
    buffer.Commit(out);
    return at;
  }

  // From `at` on up to `end` or the first byte that ends the bulk copy (a Stop or a Long byte);
  // returns where it stopped.
  static const char* Bulk(OutputBuffer& buffer, const char* at, const char* end,
                          const ByteSet& kinds) {
    at = Fast(buffer, at, end, kinds);
    // The fast forms leave off at a byte that ends the bulk copy or near the end of the text.
    if (at == end) return at;
    const StretchByte left_at = kinds[static_cast<unsigned char>(*at)];
    if (left_at != StretchByte::Copy && left_at != StretchByte::Rewrite) return at;
    return kinds.candidate_count != 0 ? ExpandSparse(buffer, at, end, kinds)
                                      : ExpandDense(buffer, at, end, kinds);
  }

 private:
  // The shuffle or the SSE2 form where this context has one; stops at a byte that ends the bulk
  // copy, or near the end of the text, where the scalar loops take over.
  static const char* Fast(OutputBuffer& buffer, const char* at, const char* end,
                          const ByteSet& kinds) {
    if (kinds.shuffle != StretchPlan::Shuffle::None) return ExpandShuffled(at, end, kinds, buffer);
#if defined(__SSE2__)
    if (kinds.vector_count != 0) return ExpandVector(buffer, at, end, kinds);
#endif
    return at;
  }

  // Writes the replacement of `byte` at `out` and moves `out` past it; false for a byte that
  // ends the bulk copy.
  static bool PutPacked(char*& out, const ByteSet& kinds, char byte) {
    const std::uint64_t packed = kinds.packed[static_cast<unsigned char>(byte)];
    if (packed == ByteSet::kHalt) return false;
    std::memcpy(out, &packed, 8);
    out += PackedSize(packed);
    return true;
  }

  // Up to eight bytes from `at`, all readable, with a test per byte for its kind only; returns
  // how many source bytes it consumed (their replacements may be longer), stopping before the
  // first that ends the bulk copy.
  static std::size_t PutEight(char*& out, const ByteSet& kinds, const char* at) {
    for (std::size_t i = 0; i < 8; ++i) {
      if (!PutPacked(out, kinds, at[i])) return i;
    }
    return 8;
  }

  // One eight-byte store per byte from its packed replacement, no branch on what the byte is
  // but for the one that ends the stretch.
  static const char* ExpandDense(OutputBuffer& buffer, const char* at, const char* end,
                                 const ByteSet& kinds) {
    constexpr std::size_t kBlock = 256;
    while (at < end) {
      const char* block_end =
          at + std::min<std::size_t>(kBlock, static_cast<std::size_t>(end - at));
      char* out = buffer.Claim(kBlock * kPackedStore + kSlack);
      // Eight bytes per round while eight remain, so the bound is tested once per round.
      while (block_end - at >= 8) {
        const std::size_t written = PutEight(out, kinds, at);
        at += written;
        if (written < 8) break;
      }
      for (; at < block_end; ++at) {
        if (!PutPacked(out, kinds, *at)) break;
      }
      buffer.Commit(out);
      if (at < block_end) break;
    }
    return at;
  }

  // Where bytes that need more than a copy are rare: eight bytes are tested at once and copied
  // as a block while none of them is such a byte.
  static const char* ExpandSparse(OutputBuffer& buffer, const char* at, const char* end,
                                  const ByteSet& kinds) {
    static_assert(StretchPlan::kMaxCandidates == 6, "one case per count of candidates");
    switch (kinds.candidate_count) {
      case 1:
        return ExpandSparse<1>(buffer, at, end, kinds);
      case 2:
        return ExpandSparse<2>(buffer, at, end, kinds);
      case 3:
        return ExpandSparse<3>(buffer, at, end, kinds);
      case 4:
        return ExpandSparse<4>(buffer, at, end, kinds);
      case 5:
        return ExpandSparse<5>(buffer, at, end, kinds);
      default:
        return ExpandSparse<6>(buffer, at, end, kinds);
    }
  }
  template <std::size_t kCount>
  static const char* ExpandSparse(OutputBuffer& buffer, const char* at, const char* end,
                                  const ByteSet& kinds) {
    constexpr std::size_t kBlock = 256;
    // Beyond the block's bytes copied as they are: the eight-byte copy that met a byte needing
    // more, and that byte's packed store.
    constexpr std::size_t kBlockTail = 8 + kPackedStore;
    while (end - at >= 8) {
      char* out = buffer.Claim(kBlock + kBlockTail + kSlack);
      const char* const last =
          at + (std::min<std::size_t>(kBlock, static_cast<std::size_t>(end - at)) - 8);
      std::uint64_t found = 0;
      while (true) {
        const std::uint64_t bytes = swar::Load(at);
        found = 0;
        for (std::size_t i = 0; i < kCount; ++i) {
          found |= swar::EqualBytes(bytes, kinds.candidates[i]);
        }
        std::memcpy(out, at, 8);
        if (found != 0 || last - at < 8) break;
        out += 8;
        at += 8;
      }
      if (found == 0) {
        out += 8;
        at += 8;
      } else {
        const std::size_t copied = static_cast<std::size_t>(std::countr_zero(found)) / 8;
        out += copied;
        at += copied;
        const std::uint64_t packed = kinds.packed[static_cast<unsigned char>(*at)];
        if (packed == ByteSet::kHalt) {
          buffer.Commit(out);
          return at;
        }
        std::memcpy(out, &packed, 8);
        out += PackedSize(packed);
        ++at;
      }
      buffer.Commit(out);
    }
    return ExpandDense(buffer, at, end, kinds);
  }

#if defined(__SSE2__)
  // Sixteen bytes per test against the context's bytes that need more than a copy. Loads of
  // sixteen bytes may start anywhere in a block, so blocks are taken while 32 bytes remain and
  // the last ones are left to the scalar loops. Returns where it stopped: at a byte that ends
  // the bulk copy, or where fewer than 32 bytes remain.
  static const char* ExpandVector(OutputBuffer& buffer, const char* at, const char* end,
                                  const ByteSet& kinds) {
    static_assert(StretchPlan::kMaxVectorBytes == 8, "one case per count of vector bytes");
    switch (kinds.vector_count) {
      case 1:
        return ExpandVector<1>(buffer, at, end, kinds);
      case 2:
        return ExpandVector<2>(buffer, at, end, kinds);
      case 3:
        return ExpandVector<3>(buffer, at, end, kinds);
      case 4:
        return ExpandVector<4>(buffer, at, end, kinds);
      case 5:
        return ExpandVector<5>(buffer, at, end, kinds);
      case 6:
        return ExpandVector<6>(buffer, at, end, kinds);
      case 7:
        return ExpandVector<7>(buffer, at, end, kinds);
      default:
        return ExpandVector<8>(buffer, at, end, kinds);
    }
  }
  static __m128i Load16(const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }
  static void Store16(char* at, __m128i bytes) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes);
  }
  template <std::size_t kCount>
  static const char* ExpandVector(OutputBuffer& buffer, const char* at, const char* end,
                                  const ByteSet& kinds) {
    __m128i wanted[kCount];
    for (std::size_t i = 0; i < kCount; ++i) {
      wanted[i] = _mm_set1_epi8(static_cast<char>(kinds.vector_bytes[i]));
    }
    // A block writes at most a packed store per byte plus the block copy of its last copied run.
    constexpr std::size_t kBlockClaim = 16 * kPackedStore + 16 + kSlack;
    while (end - at >= 32) {
      char* out = buffer.Claim(kBlockClaim);
      const __m128i bytes = Load16(at);
      __m128i hits = _mm_cmpeq_epi8(bytes, wanted[0]);
      for (std::size_t i = 1; i < kCount; ++i) {
        hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, wanted[i]));
      }
      auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
      const char* copied_from = at;  // the first byte of the block not yet written
      while (mask != 0) {
        const char* special = at + std::countr_zero(mask);
        mask &= mask - 1;
        Store16(out, Load16(copied_from));  // the copied run before it, and some bytes beyond
        out += special - copied_from;
        const std::uint64_t packed = kinds.packed[static_cast<unsigned char>(*special)];
        if (packed == ByteSet::kHalt) {
          buffer.Commit(out);
          return special;
        }
        std::memcpy(out, &packed, 8);
        out += PackedSize(packed);
        copied_from = special + 1;
      }
      Store16(out, Load16(copied_from));
      out += at + 16 - copied_from;
      buffer.Commit(out);
      at += 16;
    }
    return at;
  }
#endif
};

}  // namespace tintra
