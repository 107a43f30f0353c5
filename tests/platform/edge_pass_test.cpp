// The one pass over a source's bytes against the plain rules, in every form this processor runs.
#include "platform/edge_pass.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/source_text.h"

namespace tintra::platform {
namespace {

std::size_t LoneLineEndsByTheRule(const std::string& text) {
  std::size_t lone = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    lone += text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
    lone += text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n');
  }
  return lone;
}

// Bytes that make and break UTF-8 sequences (leads of every length, continuations of every
// range the checks tell apart, the leads of overlong forms and surrogates), line ends, letters
// and now and then a NUL, up to a few steps long and read in pieces of any size.
TEST(EdgePass, AgreesWithThePlainRulesOnRandomBytes) {
  const unsigned char alphabet[] = {'a',  ' ',  '\r', '\n', 0x80, 0x8F, 0x90, 0x9F,
                                    0xA0, 0xBF, 0xC2, 0xC3, 0xC0, 0xDF, 0xE0, 0xE4,
                                    0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xB4, 0x00};
  std::mt19937 random(64);
  const EdgeForm fastest = CurrentEdgeForm();
  for (EdgeForm form : {EdgeForm::Avx2, EdgeForm::Sse2, EdgeForm::Scalar}) {
    if (!EdgeFormRuns(form)) continue;
    SetEdgeForm(form);
    for (int round = 0; round < 20000; ++round) {
      std::string bytes;
      const std::size_t length = random() % 300;
      // Mostly ASCII with a few other bytes, or mostly the others, or no NUL at all.
      const unsigned kinds = round % 3 == 0 ? 4 : round % 3 == 1 ? 23 : 24;
      for (std::size_t i = 0; i < length; ++i) {
        // Sparse other bytes leave whole steps ASCII after a step that ends inside a sequence.
        const unsigned one_in = round % 4 == 0 ? 8 : round % 4 == 2 ? 100 : 1;
        const bool plain = one_in > 1 && random() % one_in != 0;
        bytes += static_cast<char>(alphabet[plain ? random() % 4 : random() % kinds]);
      }
      const std::string text = bytes.substr(0, bytes.find('\0'));
      EdgePass pass(bytes, true);
      for (std::size_t to = 0; to < bytes.size(); to += 1 + random() % 200) pass.Read(to);
      pass.Read(bytes.size());
      ASSERT_EQ(pass.TextSize(), text.size()) << round;
      ASSERT_EQ(pass.FoundNul(), text.size() < bytes.size()) << round;
      ASSERT_EQ(pass.LoneLineEnds(), LoneLineEndsByTheRule(text)) << round;
      ASSERT_EQ(pass.AnyHighByte() && pass.ValidUtf8(), IsUtf8Text(text))
          << round << " form " << static_cast<int>(form);
      ASSERT_EQ(pass.AnyHighByte(),
                text.find_first_of("\x80\x8F\x90\x9F\xA0\xBF\xC2\xC3\xC0\xDF"
                                   "\xE0\xE4\xED\xEF\xF0\xF4\xF5\xFF\xB4") != std::string::npos)
          << round;
      std::string expanded;
      AppendWithCrLf(text, expanded);
      ASSERT_EQ(expanded.size(), text.size() + LoneLineEndsByTheRule(text)) << round;
      std::string in_place = text;
      ExpandLoneLineEnds(in_place);
      ASSERT_EQ(expanded, in_place) << round;
    }
  }
  SetEdgeForm(fastest);
}

// A text cut inside a sequence is not UTF-8, also where it ends exactly at the end of a step
// and no later step would show the missing continuation.
TEST(EdgePass, ATextCutInsideASequenceIsNotUtf8) {
  const EdgeForm fastest = CurrentEdgeForm();
  for (EdgeForm form : {EdgeForm::Avx2, EdgeForm::Sse2, EdgeForm::Scalar}) {
    if (!EdgeFormRuns(form)) continue;
    SetEdgeForm(form);
    for (std::size_t size : {63, 64, 128, 4096}) {
      for (std::string cut : {"\xC3", "\xE4", "\xE4\xB8", "\xF0\x90", "\xF0\x90\x80"}) {
        const std::string bytes = std::string(size - cut.size(), 'a') + cut;
        EdgePass pass(bytes, true);
        pass.Read(bytes.size());
        EXPECT_FALSE(pass.ValidUtf8()) << "form " << static_cast<int>(form) << " size " << size;
        // The same text made whole is UTF-8.
        const std::string whole_bytes = bytes.substr(0, size - cut.size()) + "\xE4\xB8\xAD";
        EdgePass whole(whole_bytes, true);
        whole.Read(whole_bytes.size());
        EXPECT_TRUE(whole.ValidUtf8()) << "form " << static_cast<int>(form) << " size " << size;
      }
    }
  }
  SetEdgeForm(fastest);
}

}  // namespace
}  // namespace tintra::platform
