// Streamed conversions give the bytes of whole ones, on random text that exercises every path
// of the scanners, and report their progress through the source as they go.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/colorizer.h"
#include "tests/engine/random_source.h"

namespace tintra {
namespace {

class RecordingSink final : public MarkupSink {
 public:
  void Write(std::string_view markup) override { markup_ += markup; }
  void PassedSource(std::size_t offset) override { offsets_.push_back(offset); }
  std::string markup_;
  std::vector<std::size_t> offsets_;
};

const SyntaxTables& Tables() {
  static const SyntaxTables tables({"int", "return", "mov"}, {"NULL", "#include"}, {"eax"});
  return tables;
}

TEST(StreamedOutput, RandomTextGivesTheSameBytesInEveryMode) {
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    const std::string text = testing::RandomSource(random, random() % 3000);
    for (SourceKind kind : {SourceKind::Cpp, SourceKind::Asm}) {
      for (const ColorizeOptions& options :
           {ColorizeOptions{MarkupDialect::HTML, false}, ColorizeOptions{MarkupDialect::HTML, true},
            ColorizeOptions{MarkupDialect::UBB, false},
            ColorizeOptions{MarkupDialect::UBB, true}}) {
        RecordingSink sink;
        StreamColorized(sink, kind, text, ConversionSettings{}, options, Tables(), 1 + round % 97);
        ASSERT_EQ(sink.markup_, Colorize(kind, text, ConversionSettings{}, options, Tables()))
            << "round " << round;
      }
    }
  }
}

// A source of a few megabytes: the line count reports its way through it, then the scan does,
// each moving forward only, and neither beyond the end.
TEST(StreamedOutput, ProgressGoesThroughTheSourceOnceForCountingAndOnceForScanning) {
  std::mt19937 random(5);
  std::string text;
  while (text.size() < 3 * MarkupSink::kPassedSourceStep)
    text += testing::RandomSource(random, 4000);
  RecordingSink sink;
  StreamColorized(sink, SourceKind::Cpp, text, ConversionSettings{},
                  ColorizeOptions{MarkupDialect::HTML, true}, Tables());
  EXPECT_EQ(sink.markup_, Colorize(SourceKind::Cpp, text, ConversionSettings{},
                                   ColorizeOptions{MarkupDialect::HTML, true}, Tables()));
  std::size_t restarts = 0;
  for (std::size_t i = 1; i < sink.offsets_.size(); ++i) {
    restarts += sink.offsets_[i] < sink.offsets_[i - 1];
  }
  EXPECT_EQ(restarts, 1u);
  ASSERT_FALSE(sink.offsets_.empty());
  EXPECT_EQ(sink.offsets_.front(), MarkupSink::kPassedSourceStep);
  for (std::size_t offset : sink.offsets_) EXPECT_LE(offset, text.size());
  // The scan reports at least once per step of source.
  EXPECT_GE(sink.offsets_.size(), 2 * (text.size() / MarkupSink::kPassedSourceStep));
}

}  // namespace
}  // namespace tintra
