// The bytes that make up a word in both colorizers.
#pragma once

namespace tintra {

// True for A-Z, a-z, 0-9 and the four bytes "#", ".", "?", "_"; false for every other byte,
// including every byte of 0x80 and above.
constexpr bool IsWordChar(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '#' || byte == '.' || byte == '?' || byte == '_';
}

}  // namespace tintra
