#include "platform/encoding_judgement.h"

#include <string_view>

#include "platform/ascii_skip.h"

namespace tintra::platform {
namespace {

// Costs in bits: about -log2 of a character's share of the non-ASCII text of its reading.
namespace cost {
// Code page.
constexpr int kGbPunctuation = 9;  // rows A1 and A3: 、。“”《》，：；？ and full-width ASCII
constexpr int kGbSymbol = 13;  // the other symbol rows: numbers, kana, Greek, Cyrillic, boxes
constexpr int kGbLevel1 = 12;  // 3,755 common characters
constexpr int kGbLevel2 = 15;
constexpr int kGbkExtension = 20;
constexpr int kGbkSymbolExtension = 18;
constexpr int kGb18030FourBytes = 22;
constexpr int kUserDefined = 24;  // also places GB2312 leaves empty
// UTF-8 letters and signs.
constexpr int kLatin1Letter = 8;  // é, ö, ñ, ß and their kin
constexpr int kLatinExtendedA = 10;
constexpr int kLatinExtendedB = 13;
constexpr int kPhonetic = 16;  // IPA and spacing modifier letters
constexpr int kCombiningMark = 15;
constexpr int kGreekLetter = 9;
constexpr int kCyrillicLetter = 8;     // А-я, Ё, ё
constexpr int kCyrillicNational = 11;  // Ukrainian, Serbian and the like
constexpr int kCyrillicExtended = 14;  // Kazakh, Tatar and the like
constexpr int kArchaicLetter = 17;     // old Cyrillic, Coptic in Greek, Cyrillic supplement
constexpr int kOtherAlphabet = 12;     // Armenian, Hebrew, Arabic letters
constexpr int kRareSign = 16;          // Hebrew points, Syriac and the rest below U+0800
constexpr int kCommonSign = 10;        // © ® ° ± µ · « » £ ¥ § ¶ ¿ ¡ and the like
constexpr int kUncommonSign = 14;      // ¤ ¦ ¨ ¯ ´ ¸ and the like
constexpr int kControl = 24;           // C1 controls, private use, unassigned
constexpr int kHan = 14;
constexpr int kKanaOrCjkPunctuation = 9;
constexpr int kFullWidth = 10;
constexpr int kGeneralPunctuation = 9;  // “ ” ‘ ’ — … •
constexpr int kTechnicalSign = 12;      // arrows, mathematics, boxes, shapes
constexpr int kHangul = 14;
constexpr int kOtherThreeBytes = 16;
constexpr int kEmoji = 14;
constexpr int kOtherFourBytes = 20;
// UTF-8 words.
constexpr int kScriptChange = 10;       // a word that goes on in another alphabet
constexpr int kLatinWithoutPlain = 10;  // a Latin word made of accented letters only
constexpr int kOneLetterWord = 8;       // a word of one Greek, Cyrillic ... letter
constexpr int kMarkWithoutLetter = 10;  // a combining mark after no letter
constexpr int kSignEndingLine = 4;      // a sign such as © or ° last on its line, after a blank
}  // namespace cost

enum Script : int { kNoScript = 0, kLatin, kGreek, kCyrillic, kArmenian, kHebrew, kArabic };

enum class Kind { Letter, Mark, Sign };

struct Weight {
  int cost;
  Kind kind = Kind::Sign;
  int script = kNoScript;
};

bool IsAsciiLetter(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

// No-break space, ¡ £ ¥ § © « ® ° ± ² ³ µ ¶ · » ¼ ½ ¾ ¿ × ÷.
bool IsCommonLatin1Sign(char32_t cp) {
  constexpr std::u32string_view kCommonSigns =
      U"\u00A0\u00A1\u00A3\u00A5\u00A7\u00A9\u00AB\u00AE\u00B0\u00B1\u00B2\u00B3\u00B5\u00B6"
      U"\u00B7\u00BB\u00BC\u00BD\u00BE\u00BF\u00D7\u00F7";
  return kCommonSigns.find(cp) != std::u32string_view::npos;
}

Weight Latin1Weight(char32_t cp) {
  if (cp < 0xA0) return {cost::kControl};
  if (cp < 0xC0 || cp == 0xD7 || cp == 0xF7) {
    return {IsCommonLatin1Sign(cp) ? cost::kCommonSign : cost::kUncommonSign};
  }
  return {cost::kLatin1Letter, Kind::Letter, kLatin};
}

Weight GreekWeight(char32_t cp) {
  const bool letter =
      (cp >= 0x386 && cp <= 0x3CE && cp != 0x387 && cp != 0x38B && cp != 0x38D && cp != 0x3A2);
  return {letter ? cost::kGreekLetter : cost::kArchaicLetter, Kind::Letter, kGreek};
}

Weight CyrillicWeight(char32_t cp) {
  if ((cp >= 0x410 && cp <= 0x44F) || cp == 0x401 || cp == 0x451) {
    return {cost::kCyrillicLetter, Kind::Letter, kCyrillic};
  }
  if (cp <= 0x45F) return {cost::kCyrillicNational, Kind::Letter, kCyrillic};
  if (cp >= 0x48A && cp <= 0x4FF) return {cost::kCyrillicExtended, Kind::Letter, kCyrillic};
  return {cost::kArchaicLetter, Kind::Letter, kCyrillic};
}

// The code points of two UTF-8 bytes: the alphabets of Europe and the Near East.
Weight TwoByteWeight(char32_t cp) {
  if (cp < 0x100) return Latin1Weight(cp);
  if (cp < 0x180) return {cost::kLatinExtendedA, Kind::Letter, kLatin};
  if (cp < 0x250) return {cost::kLatinExtendedB, Kind::Letter, kLatin};
  if (cp < 0x300) return {cost::kPhonetic, Kind::Letter, kLatin};
  if (cp < 0x370) return {cost::kCombiningMark, Kind::Mark};
  if (cp < 0x400) return GreekWeight(cp);
  if (cp < 0x500) return CyrillicWeight(cp);
  if (cp < 0x530) return {cost::kArchaicLetter, Kind::Letter, kCyrillic};
  if (cp >= 0x531 && cp <= 0x587) return {cost::kOtherAlphabet, Kind::Letter, kArmenian};
  if (cp >= 0x5D0 && cp <= 0x5EA) return {cost::kOtherAlphabet, Kind::Letter, kHebrew};
  if (cp >= 0x620 && cp <= 0x64A) return {cost::kOtherAlphabet, Kind::Letter, kArabic};
  return {cost::kRareSign};
}

Weight ThreeByteWeight(char32_t cp) {
  if (cp >= 0x4E00 && cp <= 0x9FFF) return {cost::kHan};
  if (cp >= 0x3000 && cp <= 0x30FF) return {cost::kKanaOrCjkPunctuation};
  if (cp >= 0xFF00 && cp <= 0xFFEF) return {cost::kFullWidth};
  if (cp >= 0x2000 && cp <= 0x206F) return {cost::kGeneralPunctuation};
  if (cp >= 0x20A0 && cp <= 0x27BF) return {cost::kTechnicalSign};
  if (cp >= 0xAC00 && cp <= 0xD7AF) return {cost::kHangul};
  if (cp >= 0x3400 && cp <= 0x4DBF) return {cost::kHan + 2};
  if (cp >= 0xE000 && cp <= 0xF8FF) return {cost::kControl};
  return {cost::kOtherThreeBytes};
}

Weight CodePointWeight(char32_t cp) {
  if (cp < 0x800) return TwoByteWeight(cp);
  if (cp < 0x10000) return ThreeByteWeight(cp);
  if (cp >= 0x1F300 && cp <= 0x1FAFF) return {cost::kEmoji};
  return {cost::kOtherFourBytes};
}

// The cost of the GB2312 character `lead` `trail`, both at 0xA1 or above.
int Gb2312Cost(unsigned char lead, unsigned char trail) {
  if (lead == 0xA1 || lead == 0xA3) return cost::kGbPunctuation;
  if (lead <= 0xA9) return cost::kGbSymbol;
  if (lead <= 0xAF) return cost::kUserDefined;
  if (lead < 0xD7 || (lead == 0xD7 && trail <= 0xF9)) return cost::kGbLevel1;
  if (lead == 0xD7) return cost::kUserDefined;
  if (lead <= 0xF7) return cost::kGbLevel2;
  return cost::kUserDefined;
}

// The cost of a two-byte GBK character; 0 when the bytes are none.
int GbkCost(unsigned char lead, unsigned char trail) {
  if (trail >= 0xA1 && trail <= 0xFE) {
    return lead >= 0xA1 ? Gb2312Cost(lead, trail) : cost::kGbkExtension;
  }
  if (!IsDoubleByteTrail(trail)) return 0;
  if (lead >= 0xA1 && lead <= 0xA7) return cost::kUserDefined;
  if (lead == 0xA8 || lead == 0xA9) return cost::kGbkSymbolExtension;
  return cost::kGbkExtension;
}

bool IsDigit(unsigned char byte) {
  return byte >= '0' && byte <= '9';
}

bool IsLineEnd(char byte) {
  return byte == '\r' || byte == '\n';
}

}  // namespace

void EncodingJudge::Read(std::size_t to) {
  if (!NeedsMore()) return;
  ReadCodePage(to);
  if (!code_page_possible_ || code_page_settled_) return;
  ReadUtf8(to);
  // A lead of this many bits is far beyond what the rest of a real text could undo, and
  // weighing a large Cyrillic or accented UTF-8 file to its end would double its reading time.
  constexpr std::int64_t kDecisiveLead = 1024;
  utf8_settled_ = code_page_cost_ - utf8_cost_ > kDecisiveLead;
  code_page_settled_ = utf8_cost_ - code_page_cost_ > kDecisiveLead;
}

void EncodingJudge::PassAscii(std::size_t to) {
  if (to <= utf8_at_) return;
  ReadAscii(utf8_at_, to);
  utf8_at_ = to;
  code_page_at_ = to;
}

// Walks the code-page reading: ASCII, two-byte GBK characters and GB18030's four-byte forms.
void EncodingJudge::ReadCodePage(std::size_t to) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
  const std::size_t size = text_.size();
  std::size_t at = code_page_at_;
  while (at < to) {
    at = static_cast<std::size_t>(SkipAscii(bytes + at, bytes + to) - bytes);
    if (at >= to) break;
    const unsigned char lead = bytes[at];
    if (!IsDoubleByteLead(lead) || at + 1 >= size) {
      code_page_possible_ = false;
      return;
    }
    const unsigned char trail = bytes[at + 1];
    if (IsDigit(trail) && at + 3 < size && IsDoubleByteLead(bytes[at + 2]) &&
        IsDigit(bytes[at + 3])) {
      code_page_cost_ += cost::kGb18030FourBytes;
      at += 4;
      continue;
    }
    const int character = GbkCost(lead, trail);
    if (character == 0) {
      code_page_possible_ = false;
      return;
    }
    code_page_cost_ += character;
    at += 2;
  }
  code_page_at_ = at;
}

// A letter of the word at hand, at [begin, end) of the text.
void EncodingJudge::Letter(int script, std::size_t begin, std::size_t end) {
  if (word_letters_ == 0) word_begin_ = begin;
  word_end_ = end;
  ++word_letters_;
  if (script != kLatin) word_latin_only_ = false;
}

// A letter that is not ASCII. Plain letters beside another alphabet are common in technical
// text (10 μs, Ω·m), so only two such letters of different alphabets make a change.
void EncodingJudge::NonAsciiLetter(int script, std::size_t begin, std::size_t end) {
  if (word_alphabet_ != kNoScript && script != word_alphabet_) utf8_cost_ += cost::kScriptChange;
  word_alphabet_ = script;
  ++word_non_ascii_letters_;
  Letter(script, begin, end);
}

void EncodingJudge::PlainLetters(std::size_t begin, std::size_t end) {
  word_has_plain_letter_ = true;
  Letter(kLatin, begin, end);
}

// Between blanks, a word of its own; a letter against a sign, a digit or a quote is a symbol
// (α=35%, 'λ', 2π, 'ı'), which a lone letter of another alphabet often is.
bool EncodingJudge::WordStandsAlone() const {
  const auto blank = [this](std::size_t at) {
    return at >= text_.size() || text_[at] == ' ' || text_[at] == '\t' || IsLineEnd(text_[at]);
  };
  return (word_begin_ == 0 || blank(word_begin_ - 1)) && blank(word_end_);
}

void EncodingJudge::EndWord() {
  // One letter against a quote, a sign or a digit is a symbol, not a word.
  const bool word = word_letters_ > 1 || WordStandsAlone();
  if (word_non_ascii_letters_ > 0 && word) {
    if (word_latin_only_ && !word_has_plain_letter_) utf8_cost_ += cost::kLatinWithoutPlain;
    if (!word_latin_only_ && word_letters_ == 1) utf8_cost_ += cost::kOneLetterWord;
  }
  word_alphabet_ = kNoScript;
  word_has_plain_letter_ = false;
  word_letters_ = 0;
  word_non_ascii_letters_ = 0;
  word_latin_only_ = true;
}

// An ASCII stretch matters only by its ends: a letter at either end goes on a word, anything
// else ends it. Only the letters after the stretch's last other byte are walked.
void EncodingJudge::ReadAscii(std::size_t from, std::size_t to) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
  std::size_t letters_from = to;
  while (letters_from > from && IsAsciiLetter(bytes[letters_from - 1])) --letters_from;
  if (letters_from > from) {
    // The letters at the start still belong to the word before the stretch.
    std::size_t leading_end = from;
    while (IsAsciiLetter(bytes[leading_end])) ++leading_end;
    if (leading_end > from) PlainLetters(from, leading_end);
    EndWord();
  }
  if (letters_from < to) PlainLetters(letters_from, to);
}

// Signs of Latin-1 stand before what they mark (© 2024, ±5, £3) or after it (25°, x², 10 µ):
// one that ends its line with only a blank or nothing before it marks nothing.
bool EncodingJudge::EndsLineAlone(std::size_t begin, std::size_t end) const {
  if (end < text_.size() && !IsLineEnd(text_[end])) return false;
  return begin == 0 || text_[begin - 1] == ' ' || text_[begin - 1] == '\t' ||
         IsLineEnd(text_[begin - 1]);
}

// Walks the UTF-8 reading of text already known to be valid UTF-8.
void EncodingJudge::ReadUtf8(std::size_t to) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
  std::size_t at = utf8_at_;
  while (at < to) {
    const std::size_t high = static_cast<std::size_t>(SkipAscii(bytes + at, bytes + to) - bytes);
    if (high > at) ReadAscii(at, high);
    at = high;
    if (at >= to) break;
    const unsigned char lead = bytes[at];
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) cp = (cp << 6) | (bytes[at + i] & 0x3F);
    const Weight weight = CodePointWeight(cp);
    utf8_cost_ += weight.cost;
    if (cp < 0x100 && weight.kind == Kind::Sign && EndsLineAlone(at, at + length)) {
      utf8_cost_ += cost::kSignEndingLine;
    }
    switch (weight.kind) {
      case Kind::Letter:
        NonAsciiLetter(weight.script, at, at + length);
        break;
      case Kind::Mark:
        if (word_letters_ == 0) utf8_cost_ += cost::kMarkWithoutLetter;
        break;
      case Kind::Sign:
        EndWord();
        break;
    }
    at += length;
  }
  utf8_at_ = at;
}

TextEncoding EncodingJudge::Verdict() const {
  if (!code_page_possible_ || utf8_settled_) return TextEncoding::Utf8;
  if (code_page_settled_) return TextEncoding::CodePage;
  // The last word ends with the text.
  EncodingJudge ended = *this;
  ended.EndWord();
  return ended.utf8_cost_ < ended.code_page_cost_ ? TextEncoding::Utf8 : TextEncoding::CodePage;
}

TextEncoding JudgeValidUtf8(std::string_view text) {
  EncodingJudge judge(text);
  judge.Read(text.size());
  return judge.Verdict();
}

}  // namespace tintra::platform
