// Random source text for the engine tests, made of the pieces the scanners decide on: comment
// and string delimiters, line ends in every form, rewritten bytes, words, double-byte
// characters and their first bytes alone.
#pragma once

#include <random>
#include <string>
#include <string_view>

namespace tintra::testing {

inline std::string RandomSource(std::mt19937& random, std::size_t pieces) {
  static constexpr std::string_view kPieces[] = {"int",
                                                 " ",
                                                 "\t",
                                                 "\r\n",
                                                 "\n",
                                                 "\r",
                                                 "/*",
                                                 "*/",
                                                 "//",
                                                 ";",
                                                 "\"",
                                                 "\\",
                                                 "<",
                                                 ">",
                                                 "&",
                                                 "[",
                                                 "]",
                                                 "x",
                                                 "NULL",
                                                 "eax",
                                                 "mov",
                                                 "a.b",
                                                 "#include",
                                                 "\xB4\xFA",
                                                 "\x81",
                                                 "0123456789",
                                                 "longer_identifier_name",
                                                 "  ",
                                                 "=",
                                                 "(",
                                                 ")",
                                                 "{",
                                                 "}",
                                                 "\xE4\xB8\xAD",
                                                 "/",
                                                 "*"};
  std::string text;
  for (std::size_t i = 0; i < pieces; ++i) {
    text += kPieces[random() % std::size(kPieces)];
  }
  return text;
}

}  // namespace tintra::testing
