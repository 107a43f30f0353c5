// Which of two readings a text holds when it is valid UTF-8 and valid GB2312/GBK text at once.
//
// Many short GB2312 words are valid UTF-8 ("学习", D1 A7 CF B0, reads as "ѧϰ"), so validity
// alone cannot tell them apart. Both readings are weighed instead: each character costs the bits
// a plain model of source comments gives it, and the cheaper reading wins, the code page on a
// tie. The model in a few lines:
//   - code page: Chinese characters of GB2312 level 1 and its punctuation are likely, level 2
//     less so, GBK's extensions and GB18030's four-byte forms rare, user-defined areas rarer;
//   - UTF-8: letters of Latin, Greek and Cyrillic words, CJK, kana and common signs are likely;
//     archaic, phonetic and combining letters are rare, and so are a word that switches between
//     two alphabets other than ASCII, an accented Latin word without any plain letter, a
//     one-letter word of another alphabet standing between blanks, and a Latin-1 sign alone at
//     the end of a line.
// ASCII costs the same in both readings and is left out. The judge reads the text in pieces, so
// that a mapped file is read once, piece by piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/text_encoding.h"

namespace tintra::platform {

class EncodingJudge {
 public:
  // `text` is the whole text; Read takes [from, to) of it and may look a few bytes past `to`
  // to finish a character. Pieces are read in order, each starting where the last one ended.
  explicit EncodingJudge(std::string_view text) : text_(text) {}

  void Read(std::size_t to);
  // Takes [0, to) as read, for a caller that has seen it is ASCII and has read nothing yet:
  // ASCII costs the same in both readings, so only the word at its end matters.
  void PassAscii(std::size_t to);
  // The text ends at `size`, before anything read so far: a caller that learns where the text
  // ends (its first NUL) only as it reads on.
  void EndTextAt(std::size_t size) { text_ = text_.substr(0, size); }
  // False once the verdict is UTF-8 whatever follows: the text cannot be GB2312/GBK, or UTF-8
  // leads by far.
  bool NeedsMore() const { return code_page_possible_ && !utf8_settled_; }
  // For a text that is valid UTF-8 throughout, once every piece has been read.
  TextEncoding Verdict() const;

 private:
  void ReadCodePage(std::size_t to);
  void ReadUtf8(std::size_t to);
  void ReadAscii(std::size_t from, std::size_t to);
  void Letter(int script, std::size_t begin, std::size_t end);
  void NonAsciiLetter(int script, std::size_t begin, std::size_t end);
  void PlainLetters(std::size_t begin, std::size_t end);
  bool WordStandsAlone() const;
  bool EndsLineAlone(std::size_t begin, std::size_t end) const;
  void EndWord();

  std::string_view text_;
  bool code_page_possible_ = true;
  std::size_t code_page_at_ = 0;  // where the code-page reading goes on
  std::size_t utf8_at_ = 0;       // where the UTF-8 reading goes on
  std::int64_t code_page_cost_ = 0;
  std::int64_t utf8_cost_ = 0;
  // Once a reading leads by far, weighing stops; a code-page lead still needs the text to stay
  // GB2312/GBK to the end.
  bool utf8_settled_ = false;
  bool code_page_settled_ = false;

  // The word the UTF-8 reading is in.
  int word_alphabet_ = 0;       // of its last letter that is not ASCII; 0 for none yet
  std::size_t word_begin_ = 0;  // where its first letter begins
  std::size_t word_end_ = 0;    // where its last letter ends
  bool word_has_plain_letter_ = false;
  int word_letters_ = 0;
  int word_non_ascii_letters_ = 0;
  bool word_latin_only_ = true;
};

// The verdict on a whole text that is valid UTF-8 and holds a byte of 0x80 or above.
TextEncoding JudgeValidUtf8(std::string_view text);

}  // namespace tintra::platform
