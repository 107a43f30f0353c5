// Telling GB2312 from UTF-8 where a text is valid as both.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/encoding_judgement.h"
#include "platform/source_text.h"
#include "tests/platform/sample_comments.h"

namespace tintra::platform {
namespace {

constexpr auto kCodePage = TextEncoding::CodePage;
constexpr auto kUtf8 = TextEncoding::Utf8;

struct JudgedCase {
  const char* name;
  std::string text;
  TextEncoding encoding;
};

std::ostream& operator<<(std::ostream& out, const JudgedCase& c) {
  return out << c.name;
}

class JudgedText : public ::testing::TestWithParam<JudgedCase> {};

TEST_P(JudgedText, TakesTheLikelierReading) {
  std::string bytes = GetParam().text;
  EXPECT_EQ(PrepareSourceText(bytes).encoding, GetParam().encoding);
}

// Every text here is valid UTF-8 and valid GB2312/GBK alike, except where the name says not.
INSTANTIATE_TEST_SUITE_P(
    ValidAsBoth, JudgedText,
    ::testing::Values(
        // 学习 reads as the archaic Cyrillic and Greek "ѧϰ"; 小时, 同时, 之前 alike.
        JudgedCase{"StudyIsChinese", "// \xD1\xA7\xCF\xB0\n", kCodePage},
        JudgedCase{"HourIsChinese", "int h; // \xD0\xA1\xCA\xB1\n", kCodePage},
        JudgedCase{"SameTimeIsChinese", "/* \xCD\xAC\xCA\xB1 */", kCodePage},
        JudgedCase{"BeforeIsChinese", "x = 1; // \xD6\xAE\xC7\xB0", kCodePage},
        JudgedCase{"OneCharacterBesideAWord", "// n \xC3\xFB\n", kCodePage},
        JudgedCase{"LoneSignAtTheEndIsChinese", "// \xC2\xA9\n", kCodePage},
        JudgedCase{"CafeIsUtf8", "// caf\xC3\xA9\n", kUtf8},
        JudgedCase{"GroesseIsUtf8",
                   "int Gr\xC3\xB6\xC3\x9F"
                   "e;\n",
                   kUtf8},
        JudgedCase{"NaiveIsUtf8", "/* na\xC3\xAFve */", kUtf8},
        JudgedCase{"CyrillicWordIsUtf8", "// \xD0\xB4\xD0\xB0\n", kUtf8},
        JudgedCase{"CyrillicWordsAreUtf8",
                   "// \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 "
                   "\xD0\xBC\xD0\xB8\xD1\x80\n",
                   kUtf8},
        JudgedCase{"GreekWordIsUtf8", "// \xCE\xB1\xCE\xB2\xCE\xB3\n", kUtf8},
        JudgedCase{"CopyrightIsUtf8", "// Copyright \xC2\xA9 2024 Tintra\n", kUtf8},
        JudgedCase{"DegreeAfterADigitIsUtf8", "t = 25; // 25\xC2\xB0\n", kUtf8},
        // A lone letter of another alphabet against a sign or a plain letter is a symbol.
        JudgedCase{"GreekLetterAsASymbolIsUtf8", "// roll-off: \xCE\xB1=35%\n", kUtf8},
        JudgedCase{"MicrosecondsAreUtf8", "wait(10); // 10 \xCE\xBCs\n", kUtf8},
        JudgedCase{"LoneGreekLetterWordIsChinese", "// \xCE\xB1\n", kCodePage},
        // Not valid GBK: a three-byte character whose last byte pairs with a blank.
        JudgedCase{"ChineseUtf8IsUtf8", "// \xE4\xB8\xAD \n", kUtf8},
        JudgedCase{"JapaneseUtf8IsUtf8", "// \xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\n", kUtf8},
        JudgedCase{"EmojiIsUtf8", "// \xF0\x9F\x98\x80\n", kUtf8},
        // Evidence adds up over the text: many Chinese words outweigh one Cyrillic-looking one.
        JudgedCase{"MoreWordsDecide",
                   "// \xD0\xA1\xCA\xB1\n// \xD1\xA7\xCF\xB0\n// \xD0\xB4\xD0\xB0\n", kCodePage}),
    [](const auto& row) { return std::string(row.param.name); });

// The acceptance figures: 100,000 random comments of each kind in code, judged one source each.
// The GB2312 ones hold 1 to 8 level-1 characters, so about 3 % of them are valid UTF-8 too.
TEST(EncodingJudge, TellsShortGb2312CommentsFromUtf8Ones) {
  constexpr int kSamples = 100000;
  std::mt19937 random(2026);
  int gb2312_right = 0;
  int utf8_right = 0;
  for (int i = 0; i < kSamples; ++i) {
    std::string bytes = testing::Gb2312CommentLine(random);
    gb2312_right += PrepareSourceText(bytes).encoding == kCodePage;
  }
  for (int i = 0; i < kSamples; ++i) {
    std::string bytes = testing::Utf8CommentLine(random);
    utf8_right += PrepareSourceText(bytes).encoding == kUtf8;
  }
  RecordProperty("gb2312_judged_right", gb2312_right);
  RecordProperty("utf8_judged_right", utf8_right);
  std::cout << "GB2312 judged right: " << gb2312_right << " of " << kSamples
            << "; UTF-8 judged right: " << utf8_right << " of " << kSamples << '\n';
  EXPECT_GE(gb2312_right, kSamples * 999 / 1000);
  EXPECT_GE(utf8_right, kSamples * 999 / 1000);
}

// A text is judged in pieces as a whole: a character or a word across the border of two reads
// changes nothing.
TEST(EncodingJudge, PiecesJudgeAsTheWholeDoes) {
  const std::string texts[] = {"// \xD1\xA7\xCF\xB0\n", "// caf\xC3\xA9 ok\n",
                               "// \xD0\xB4\xD0\xB0\n", "x \xC2\xA9\n"};
  for (const std::string& text : texts) {
    const TextEncoding whole = JudgeValidUtf8(text);
    for (std::size_t cut = 1; cut < text.size(); ++cut) {
      EncodingJudge judge(text);
      judge.Read(cut);
      judge.Read(text.size());
      EXPECT_EQ(judge.Verdict(), whole) << text << " cut at " << cut;
    }
    // A reader that has seen the ASCII before the first other byte hands it over unread.
    EncodingJudge skipping(text);
    skipping.PassAscii(text.find_first_of("\x80\xA7\xA9\xB0\xB4\xC2\xC3\xCF\xD0\xD1"));
    skipping.Read(text.size());
    EXPECT_EQ(skipping.Verdict(), whole) << text;
  }
}

TEST(EncodingChoice, ReadsItsThreeNamesOnly) {
  EXPECT_EQ(ParseEncodingChoice("auto"), EncodingChoice::Auto);
  EXPECT_EQ(ParseEncodingChoice("GBK"), EncodingChoice::Gbk);
  EXPECT_EQ(ParseEncodingChoice("utf-8"), EncodingChoice::Utf8);
  EXPECT_EQ(ParseEncodingChoice("utf8"), std::nullopt);
  EXPECT_EQ(ParseEncodingChoice(""), std::nullopt);
  for (EncodingChoice choice : {EncodingChoice::Auto, EncodingChoice::Gbk, EncodingChoice::Utf8}) {
    EXPECT_EQ(ParseEncodingChoice(EncodingChoiceName(choice)), choice);
  }
}

// The user's choice overrides the judgement, both ways; only UTF-8 loses its byte-order mark.
TEST(EncodingChoice, OverridesTheJudgement) {
  struct Case {
    std::string bytes;
    EncodingChoice choice;
    std::string text;
    TextEncoding encoding;
  };
  const Case cases[] = {
      {"// caf\xC3\xA9", EncodingChoice::Gbk, "// caf\xC3\xA9", kCodePage},
      {"\xEF\xBB\xBFint", EncodingChoice::Gbk, "\xEF\xBB\xBFint", kCodePage},
      {"// \xD1\xA7\xCF\xB0", EncodingChoice::Utf8, "// \xD1\xA7\xCF\xB0", kUtf8},
      {"\xEF\xBB\xBF\xB4\xFA", EncodingChoice::Utf8, "\xB4\xFA", kUtf8},
      {"int", EncodingChoice::Utf8, "int", kUtf8},
  };
  for (const Case& c : cases) {
    std::string bytes = c.bytes;
    const SourceText prepared = PrepareSourceText(bytes, c.choice);
    EXPECT_EQ(prepared.text, c.text) << c.bytes;
    EXPECT_EQ(prepared.encoding, c.encoding) << c.bytes;
    std::string copy;
    const SourceText mapped = PrepareMappedText(c.bytes, copy, {}, c.choice);
    EXPECT_EQ(mapped.text, c.text) << c.bytes;
    EXPECT_EQ(mapped.encoding, c.encoding) << c.bytes;
  }
}

}  // namespace
}  // namespace tintra::platform
