// The vector and the scalar form of the byte loops write the same bytes: on the reference
// files (through every dialect and line-number choice) and on random text with every setting
// that changes which bytes are rewritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/colorizer.h"
#include "engine/line_breaks.h"
#include "engine/scan_path.h"
#include "engine/syntax_file.h"
#include "tests/engine/random_source.h"

namespace tintra {
namespace {

namespace fs = std::filesystem;

// Runs `convert` once with each form of the loops and returns both results.
template <typename Convert>
std::pair<std::string, std::string> BothPaths(Convert&& convert) {
  SetScanPath(ScanPath::Scalar);
  std::string scalar = convert();
  SetScanPath(ScanPath::Vector);
  std::string vector = convert();
  return {std::move(scalar), std::move(vector)};
}

const std::vector<ColorizeOptions> kEveryChoice = {{MarkupDialect::HTML, false},
                                                   {MarkupDialect::HTML, true},
                                                   {MarkupDialect::UBB, false},
                                                   {MarkupDialect::UBB, true},
                                                   {MarkupDialect::UBB, false, TextEncoding::Utf8}};

TEST(ScanPaths, ReferenceFilesGiveTheSameBytes) {
  if (!HasVectorScan()) GTEST_SKIP() << "this build has only the scalar loops";
  const fs::path fixtures = TINTRA_ENGINE_FIXTURES;
  for (const auto& entry : fs::directory_iterator(fixtures)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || extension.empty()) continue;
    const std::string type = extension.substr(1);
    if (KindOfType(type) == SourceKind::Unsupported) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    SyntaxTables tables;
    ASSERT_EQ(LoadSyntaxTables((fixtures / "stx").string(), type, tables), SyntaxLoad::Loaded);
    for (const ColorizeOptions& options : kEveryChoice) {
      const auto [scalar, vector] = BothPaths(
          [&] { return Colorize(KindOfType(type), text, ConversionSettings{}, options, tables); });
      EXPECT_EQ(scalar, vector) << entry.path().filename();
    }
  }
}

TEST(ScanPaths, RandomTextGivesTheSameBytesWithEverySetting) {
  if (!HasVectorScan()) GTEST_SKIP() << "this build has only the scalar loops";
  const SyntaxTables tables({"int", "mov"}, {"NULL"}, {"eax"});
  std::mt19937 random(3);
  for (int round = 0; round < 300; ++round) {
    const std::string text = testing::RandomSource(random, random() % 400);
    ConversionSettings settings;
    settings.m_nSpaceToNbsp = static_cast<int>(random() % 2);
    settings.m_nTabToSpace = static_cast<int>(random() % 2);
    settings.m_nCrlfToBr = static_cast<int>(random() % 2);
    settings.m_nTabSpace = static_cast<int>(random() % 12);
    for (SourceKind kind : {SourceKind::Cpp, SourceKind::Asm}) {
      for (const ColorizeOptions& options : kEveryChoice) {
        const auto [scalar, vector] =
            BothPaths([&] { return Colorize(kind, text, settings, options, tables); });
        ASSERT_EQ(scalar, vector) << "round " << round;
      }
    }
  }
}

TEST(ScanPaths, LineBreakCountsAgree) {
  std::mt19937 random(9);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const std::size_t length = random() % 5000;
    for (std::size_t i = 0; i < length; ++i) text += "\r\n\nx"[random() % 4];
    std::uint64_t expected = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
      expected += text[i] == '\r' && text[i + 1] == '\n';
    SetScanPath(ScanPath::Scalar);
    EXPECT_EQ(CountCrLf(text), expected);
    SetScanPath(ScanPath::Vector);
    EXPECT_EQ(CountCrLf(text), expected);
  }
}

}  // namespace
}  // namespace tintra
