// The shuffle, the vector and the scalar form of the byte loops write the same bytes: on the
// reference files (through every dialect and line-number choice) and on random text with every
// setting that changes which bytes are rewritten. A form this build or processor lacks is
// skipped, and the choice among the forms is checked with and without SSSE3.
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

// The forms this build and processor run besides the scalar loops.
std::vector<ScanPath> FastPaths() {
  std::vector<ScanPath> paths;
  if (HasShuffleScan()) paths.push_back(ScanPath::Shuffle);
  if (HasVectorScan()) paths.push_back(ScanPath::Vector);
  return paths;
}

// Runs `convert` once with the scalar loops and once with each fast form; returns the scalar
// result and the fast ones.
template <typename Convert>
std::pair<std::string, std::vector<std::string>> EveryPath(Convert&& convert) {
  SetScanPath(ScanPath::Scalar);
  std::string scalar = convert();
  std::vector<std::string> fast;
  for (ScanPath path : FastPaths()) {
    SetScanPath(path);
    fast.push_back(convert());
  }
  SetScanPath(ScanPath::Shuffle);
  return {std::move(scalar), std::move(fast)};
}

const std::vector<ColorizeOptions> kEveryChoice = {{MarkupDialect::HTML, false},
                                                   {MarkupDialect::HTML, true},
                                                   {MarkupDialect::UBB, false},
                                                   {MarkupDialect::UBB, true},
                                                   {MarkupDialect::UBB, false, TextEncoding::Utf8}};

TEST(ScanPaths, ReferenceFilesGiveTheSameBytes) {
  if (FastPaths().empty()) GTEST_SKIP() << "this build has only the scalar loops";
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
      const auto [scalar, fast] = EveryPath(
          [&] { return Colorize(KindOfType(type), text, ConversionSettings{}, options, tables); });
      for (std::size_t i = 0; i < fast.size(); ++i) {
        EXPECT_EQ(scalar, fast[i]) << entry.path().filename() << ", fast form " << i;
      }
    }
  }
}

TEST(ScanPaths, RandomTextGivesTheSameBytesWithEverySetting) {
  if (FastPaths().empty()) GTEST_SKIP() << "this build has only the scalar loops";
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
        const auto [scalar, fast] =
            EveryPath([&] { return Colorize(kind, text, settings, options, tables); });
        for (std::size_t i = 0; i < fast.size(); ++i) {
          ASSERT_EQ(scalar, fast[i]) << "round " << round << ", fast form " << i;
        }
      }
    }
  }
}

// A byte that needs more than a copy at every place in and around two steps of sixteen, with
// the numbers of bytes left after it that matter, inside a block comment, a string and a line
// comment: the edges between the steps and the scalar loops that finish a stretch.
TEST(ScanPaths, EveryPlaceOfASpecialByteGivesTheSameBytes) {
  if (FastPaths().empty()) GTEST_SKIP() << "this build has only the scalar loops";
  const SyntaxTables tables({"int"}, {"NULL"}, {"eax"});
  constexpr std::string_view kFiller = "ab c  de\xB4\xFA" "f ";
  constexpr std::size_t kMostBefore = 40;
  // Around the sixteen that a step needs, and a few short and long tails.
  constexpr std::size_t kAfter[] = {0, 1, 2, 7, 14, 15, 16, 17, 31};
  for (std::string_view opening : {"/* ", "\"", "; "}) {
    for (char special : {'<', '&', ' ', '\t', '\r', '"', '/', '['}) {
      for (std::size_t before = 0; before < kMostBefore; ++before) {
        for (std::size_t after : kAfter) {
          std::string text(opening);
          for (std::size_t i = 0; i < before; ++i) text += kFiller[i % kFiller.size()];
          text += special;
          text.append(after, after % 2 == 0 ? ' ' : 'x');
          for (SourceKind kind : {SourceKind::Cpp, SourceKind::Asm}) {
            for (const ColorizeOptions& options : kEveryChoice) {
              const auto [scalar, fast] = EveryPath(
                  [&] { return Colorize(kind, text, ConversionSettings{}, options, tables); });
              for (std::size_t i = 0; i < fast.size(); ++i) {
                ASSERT_EQ(scalar, fast[i]) << "text \"" << text << "\", fast form " << i;
              }
            }
          }
        }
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
    for (ScanPath path : FastPaths()) {
      SetScanPath(path);
      EXPECT_EQ(CountCrLf(text), expected);
    }
  }
  SetScanPath(ScanPath::Shuffle);
}

// The shuffle form only where the processor has SSSE3; the SSE2 form wherever the build has it.
TEST(ScanPaths, TheChoiceFallsBackToWhatTheProcessorRuns) {
  const ScanPath vector_or_scalar = HasVectorScan() ? ScanPath::Vector : ScanPath::Scalar;
  const ScanPath with_ssse3 = BuildHasShuffleScan() ? ScanPath::Shuffle : vector_or_scalar;
  EXPECT_EQ(RunnableScanPath(ScanPath::Shuffle, true), with_ssse3);
  EXPECT_EQ(RunnableScanPath(ScanPath::Shuffle, false), vector_or_scalar);
  EXPECT_EQ(RunnableScanPath(ScanPath::Vector, true), vector_or_scalar);
  EXPECT_EQ(RunnableScanPath(ScanPath::Scalar, true), ScanPath::Scalar);
  SetScanPath(ScanPath::Shuffle);
  EXPECT_EQ(CurrentScanPath(), RunnableScanPath(ScanPath::Shuffle, HasShuffleScan()));
}

}  // namespace
}  // namespace tintra
