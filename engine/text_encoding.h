// How the bytes of a source text are to be read.
//
// Text is bytes in the system code page (GB2312, or GBK for characters beyond it) unless it came
// in as UTF-8. The engine copies both unchanged; what it needs to know is where a character's
// bytes belong together, so that a rewrite never splits one, and which charset a page declares.
#pragma once

namespace tintra {

enum class TextEncoding {
  CodePage,  // GB2312/GBK: a first byte of 0x81-0xFE pairs with the byte after it
  Utf8,      // UTF-8: no byte below 0x80 is ever part of a longer character
};

// A GBK first byte; together with a following byte of 0x40-0xFE other than 0x7F it makes one
// character. Every such following byte that is not ASCII is itself in this range.
constexpr bool IsDoubleByteLead(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}
constexpr bool IsDoubleByteTrail(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

}  // namespace tintra
