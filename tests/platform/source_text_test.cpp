// Text read from a file or a pipe, as the engine gets it: line ends, encoding, byte-order mark.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/edge_pass.h"
#include "platform/source_text.h"

namespace tintra::platform {
namespace {

struct SourceCase {
  const char* name;
  std::string bytes;
  std::string text;
  TextEncoding encoding;
};

std::ostream& operator<<(std::ostream& out, const SourceCase& c) {
  return out << c.name;
}

class PreparedSource : public ::testing::TestWithParam<SourceCase> {};

// Every form of the edge's pass this processor runs, the default restored afterwards.
template <typename Check>
void InEveryEdgeForm(Check check) {
  const EdgeForm fastest = CurrentEdgeForm();
  for (EdgeForm form : {EdgeForm::Avx2, EdgeForm::Sse2, EdgeForm::Scalar}) {
    if (!EdgeFormRuns(form)) continue;
    SetEdgeForm(form);
    SCOPED_TRACE(static_cast<int>(form));
    check();
  }
  SetEdgeForm(fastest);
}

TEST_P(PreparedSource, GivesTheEngineCrLfLinesAndTheEncoding) {
  InEveryEdgeForm([] {
    std::string bytes = GetParam().bytes;
    const SourceText prepared = PrepareSourceText(bytes);
    EXPECT_EQ(prepared.text, GetParam().text);
    EXPECT_EQ(prepared.encoding, GetParam().encoding);
    std::string copy;
    const SourceText mapped = PrepareMappedText(GetParam().bytes, copy);
    EXPECT_EQ(mapped.text, GetParam().text);
    EXPECT_EQ(mapped.encoding, GetParam().encoding);
  });
}

// Words that make a valid text UTF-8 by the judgement.
const std::string kLikeUtf8 = "// caf\xC3\xA9 na\xC3\xAFve ";

// `count` letters, then `tail`: the tail's first byte lands at that offset of the pass's steps
// of 64 bytes (and of their halves of 32 and quarters of 16).
std::string After(std::size_t count, const std::string& tail) {
  return std::string(count, 'a') + tail;
}

constexpr auto kCodePage = TextEncoding::CodePage;
constexpr auto kUtf8 = TextEncoding::Utf8;

INSTANTIATE_TEST_SUITE_P(
    LineEnds, PreparedSource,
    ::testing::Values(
        SourceCase{"LoneLf", "a\nb", "a\r\nb", kCodePage},
        SourceCase{"CrLfUnchanged", "a\r\nb\r\n", "a\r\nb\r\n", kCodePage},
        SourceCase{"LoneCr", "a\rb\r", "a\r\nb\r\n", kCodePage},
        SourceCase{"LeadingAndDoubleLf", "\n\n", "\r\n\r\n", kCodePage},
        SourceCase{"CrLfThenLf", "\r\n\n", "\r\n\r\n", kCodePage},
        SourceCase{"CrCrLf", "\r\r\n", "\r\n\r\n", kCodePage},
        SourceCase{"LfCr", "\n\r", "\r\n\r\n", kCodePage},
        SourceCase{"Mixed", "a\r\nb\nc\rd\n", "a\r\nb\r\nc\r\nd\r\n", kCodePage},
        SourceCase{"Empty", "", "", kCodePage},
        SourceCase{"CrEndsAStepItsLfBeginsTheNext", After(63, "\r\nb"), After(63, "\r\nb"),
                   kCodePage},
        SourceCase{"LoneCrEndsAStep", After(63, "\rb"), After(63, "\r\nb"), kCodePage},
        SourceCase{"LoneLfBeginsAStep", After(64, "\nb"), After(64, "\r\nb"), kCodePage},
        SourceCase{"CrLfAcrossTwoSteps", After(127, "\r\n"), After(127, "\r\n"), kCodePage},
        SourceCase{"LoneCrIsTheLastByteOfAFullStep", After(63, "\r"), After(63, "\r\n"), kCodePage},
        SourceCase{"LoneCrIsTheLastByteOfAShortStep", After(70, "\r"), After(70, "\r\n"),
                   kCodePage},
        SourceCase{"LoneCrBeforeTheNul", After(70, std::string("\r\0\n", 3)), After(70, "\r\n"),
                   kCodePage},
        SourceCase{"LineEndsPastTheNulNotCounted", After(40, std::string("\0\n\r\n", 4)),
                   After(40, ""), kCodePage},
        SourceCase{"NulEndsAStep", After(63, std::string("\0\n", 2)), After(63, ""), kCodePage}),
    [](const auto& row) { return std::string(row.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Encodings, PreparedSource,
    ::testing::Values(
        SourceCase{"AsciiIsCodePage", "int x;", "int x;", kCodePage},
        SourceCase{"Gb2312", "\xB4\xFA\xC2\xEB\n", "\xB4\xFA\xC2\xEB\r\n", kCodePage},
        SourceCase{"GbkWithBracket", "\x81[", "\x81[", kCodePage},
        SourceCase{"Utf8Chinese", "// \xE4\xB8\xAD\n", "// \xE4\xB8\xAD\r\n", kUtf8},
        SourceCase{"Utf8FourBytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", kUtf8},
        SourceCase{"ByteOrderMarkLeftOut", "\xEF\xBB\xBFint\n", "int\r\n", kUtf8},
        SourceCase{"ByteOrderMarkOnly", "\xEF\xBB\xBF", "", kUtf8},
        SourceCase{"ByteOrderMarkOfCodePageTextKept", "\xEF\xBB\xBF\xB4\xFA",
                   "\xEF\xBB\xBF\xB4\xFA", kCodePage},
        SourceCase{"OverlongIsNotUtf8", "\xC0\x80", "\xC0\x80", kCodePage},
        SourceCase{"OverlongThreeBytes", "\xE0\x80\x80", "\xE0\x80\x80", kCodePage},
        SourceCase{"SurrogateIsNotUtf8", "\xED\xA0\x80", "\xED\xA0\x80", kCodePage},
        SourceCase{"AboveUnicode", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80", kCodePage},
        SourceCase{"CutSequence", "ab\xE4\xB8", "ab\xE4\xB8", kCodePage},
        SourceCase{"StrayContinuation", "\x80", "\x80", kCodePage},
        SourceCase{"JudgedBeforeTheFirstNul", std::string("\xE4\xB8\xAD\0\xB4", 5), "\xE4\xB8\xAD",
                   kUtf8},
        SourceCase{"Utf8CutByAStep", After(62, "\xE4\xB8\xAD\n"), After(62, "\xE4\xB8\xAD\r\n"),
                   kUtf8},
        SourceCase{"Utf8CutByAHalfStep", After(31, "\xE4\xB8\xAD"), After(31, "\xE4\xB8\xAD"),
                   kUtf8},
        SourceCase{"FourBytesCutByAStep", After(125, "\xF0\x9F\x98\x80"),
                   After(125, "\xF0\x9F\x98\x80"), kUtf8},
        SourceCase{"Utf8CutByTheTextsEnd", After(63, "\xE4\xB8"), After(63, "\xE4\xB8"), kCodePage},
        SourceCase{"Utf8CutByTheNul", After(62, std::string("\xE4\xB8\0\xAD", 4)),
                   After(62, "\xE4\xB8"), kCodePage},
        SourceCase{"InvalidBytesPastTheNulNotJudged",
                   After(20, std::string("\xC3\xA9\0\xFF\x80", 5)), After(20, "\xC3\xA9"), kUtf8},
        SourceCase{"StrayContinuationBeginsAStep", After(64, "\x80"), After(64, "\x80"), kCodePage},
        SourceCase{"LeadWithoutContinuationEndsAStep",
                   kLikeUtf8 + After(63 - kLikeUtf8.size(),
                                     "\xC3"
                                     "a"),
                   kLikeUtf8 + After(63 - kLikeUtf8.size(),
                                     "\xC3"
                                     "a"),
                   kCodePage},
        SourceCase{"OverlongInALaterStep", After(90, "\xE0\x80\xAF"), After(90, "\xE0\x80\xAF"),
                   kCodePage},
        SourceCase{"OverlongTwoBytesInALaterStep", After(90, "\xC1\xBF"), After(90, "\xC1\xBF"),
                   kCodePage},
        SourceCase{"SurrogateInALaterStep", After(90, "\xED\xA0\x80"), After(90, "\xED\xA0\x80"),
                   kCodePage},
        SourceCase{"AboveUnicodeInALaterStep", After(90, "\xF4\x90\x80\x80"),
                   After(90, "\xF4\x90\x80\x80"), kCodePage},
        SourceCase{"HighestCodePointIsUtf8", After(90, "\xF4\x8F\xBF\xBF"),
                   After(90, "\xF4\x8F\xBF\xBF"), kUtf8},
        SourceCase{"Gb2312InALaterStep", After(100, "\xB4\xFA\xC2\xEB"),
                   After(100, "\xB4\xFA\xC2\xEB"), kCodePage}),
    [](const auto& row) { return std::string(row.param.name); });

// The plain rule, a byte at a time into a new string: a lone LF or a lone CR becomes CR LF.
std::string WithLoneLineEndsAsCrLf(const std::string& bytes) {
  std::string expanded;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool lone_lf = bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
    const bool lone_cr = bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
    if (lone_lf) expanded += '\r';
    expanded += bytes[i];
    if (lone_cr) expanded += '\n';
  }
  return expanded;
}

// The in-place expansion against the plain rule, on text made of line-end bytes and letters.
TEST(ExpandLoneLineEnds, AgreesWithTheRuleOnRandomText) {
  std::mt19937 random(7);
  const char alphabet[] = {'\r', '\n', 'a', '\xB4'};
  for (int round = 0; round < 500; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) bytes += alphabet[random() % 4];
    const std::string expected = WithLoneLineEndsAsCrLf(bytes);
    ExpandLoneLineEnds(bytes);
    ASSERT_EQ(bytes, expected);
  }
}

// Both preparations against the plain rules, on text long enough for the sixteen-byte steps,
// made of line-end bytes, letters and a UTF-8 character, and sometimes a NUL or a GB2312 byte
// that makes the text no UTF-8.
TEST(PrepareSourceText, AgreesWithThePlainRulesOnRandomText) {
  InEveryEdgeForm([] {
    std::mt19937 random(11);
    const std::string pieces[] = {"\r",  "\n", "a", "  ", "\xE4\xB8\xAD", std::string(1, '\0'),
                                  "\xB4"};
    for (int round = 0; round < 2000; ++round) {
      std::string bytes;
      const int length = static_cast<int>(random() % 60);
      const unsigned kinds = random() % 2 == 0 ? 5 : 7;
      for (int i = 0; i < length; ++i) bytes += pieces[random() % kinds];
      const std::string expected = WithLoneLineEndsAsCrLf(bytes.substr(0, bytes.find('\0')));
      const TextEncoding encoding = IsUtf8Text(expected) ? kUtf8 : kCodePage;
      std::string read = bytes;
      const SourceText prepared = PrepareSourceText(read);
      ASSERT_EQ(prepared.text, expected) << round;
      ASSERT_EQ(prepared.encoding, encoding) << round;
      std::string copy;
      const SourceText mapped = PrepareMappedText(bytes, copy);
      ASSERT_EQ(mapped.text, expected) << round;
      ASSERT_EQ(mapped.encoding, encoding) << round;
    }
  });
}

// A mapped text is judged in pieces of a few MiB, releasing what each pass has read: a CR LF,
// a UTF-8 character or the first NUL at the border of two pieces is judged as in one piece.
TEST(PrepareMappedText, PiecesJudgeAsTheWholeDoes) {
  constexpr std::size_t kPiece = std::size_t{4} << 20;
  struct Case {
    const char* name;
    std::string bytes;
    bool copied;  // only a text with a lone LF or CR is copied
  };
  std::string crlf_across(kPiece - 1, 'a');
  crlf_across += "\r\nb\r\n";
  std::string utf8_across(kPiece - 1, 'a');
  utf8_across += "\xE4\xB8\xAD\r\n";
  std::string nul_later(kPiece + 10, 'a');
  nul_later += std::string("\0\n\xB4", 3);
  const Case cases[] = {{"CrLfAcrossPieces", crlf_across, false},
                        {"Utf8AcrossPieces", utf8_across, false},
                        {"NulInALaterPiece", nul_later, false},
                        {"LoneLfAfterTheFirstPiece", crlf_across + "\n", true},
                        {"LoneCrEndingAPiece", std::string(kPiece - 1, 'a') + "\rb", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string whole = c.bytes;
    const SourceText expected = PrepareSourceText(whole);
    std::string copy;
    std::vector<std::size_t> passed;
    const SourceText pieces =
        PrepareMappedText(c.bytes, copy, [&](std::size_t offset) { passed.push_back(offset); });
    EXPECT_EQ(pieces.text, expected.text);
    EXPECT_EQ(pieces.encoding, expected.encoding);
    EXPECT_EQ(pieces.text.data() == copy.data(), c.copied);
    ASSERT_FALSE(passed.empty());
    for (std::size_t offset : passed) EXPECT_LE(offset, c.bytes.size());
  }
}

}  // namespace
}  // namespace tintra::platform
