// Reference files: every source under fixtures/ beside its expected markup in each dialect, with
// and without line numbers. Set TINTRA_UPDATE_REFERENCES=1 (see update_references.sh) to rewrite
// the expected files after a deliberate change; check the new ones by hand before committing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/colorizer.h"
#include "engine/source_type.h"
#include "engine/syntax_file.h"

namespace tintra {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = TINTRA_ENGINE_FIXTURES;

std::string DialectPart(MarkupDialect dialect) {
  switch (dialect) {
    case MarkupDialect::HTML:
      return ".html";
    case MarkupDialect::UBB:
      return ".ubb";
  }
  return {};
}

struct Reference {
  fs::path source;
  ColorizeOptions options;
  std::string ExpectedName() const {
    return source.stem().string() + DialectPart(*options.dialect) +
           (options.show_line_numbers ? ".ln" : "") + ".expected";
  }
};

std::ostream& operator<<(std::ostream& out, const Reference& r) {
  return out << r.ExpectedName();
}

std::vector<Reference> AllReferences() {
  std::vector<fs::path> sources;
  for (const auto& entry : fs::directory_iterator(kFixtures)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".cpp" || extension == ".c" || extension == ".asm")
      sources.push_back(entry.path());
  }
  std::sort(sources.begin(), sources.end());
  std::vector<Reference> references;
  for (const fs::path& source : sources) {
    for (MarkupDialect dialect : {MarkupDialect::HTML, MarkupDialect::UBB}) {
      for (bool lines : {false, true}) references.push_back({source, {dialect, lines}});
    }
  }
  return references;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Collects streamed markup and checks that the source's progress only moves forward.
class CollectingSink final : public MarkupSink {
 public:
  void Write(std::string_view markup) override { markup_ += markup; }
  void PassedSource(std::size_t offset) override {
    // The line count reports first, then the scan starts again from the beginning.
    if (offset < last_offset_) ++passes_;
    last_offset_ = offset;
  }
  std::string markup_;
  std::size_t last_offset_ = 0;
  int passes_ = 1;
};

// The markup of a reference, whole or streamed through blocks of `block_size` bytes.
std::string Colorize(const Reference& reference, std::size_t block_size = 0) {
  const std::string type = reference.source.extension().string().substr(1);
  SyntaxTables tables;
  EXPECT_EQ(LoadSyntaxTables((kFixtures / "stx").string(), type, tables), SyntaxLoad::Loaded);
  const std::string text = ReadBytes(reference.source);
  if (block_size == 0) {
    return Colorize(KindOfType(type), text, ConversionSettings{}, reference.options, tables);
  }
  CollectingSink sink;
  StreamColorized(sink, KindOfType(type), text, ConversionSettings{}, reference.options, tables,
                  block_size);
  EXPECT_LE(sink.passes_, 2);
  return sink.markup_;
}

// Control bytes shown as escapes, so that a CR or a LF in the difference can be seen.
std::string Visible(std::string_view bytes) {
  std::string shown;
  for (unsigned char c : bytes) {
    if (c == '\r')
      shown += "\\r";
    else if (c == '\n')
      shown += "\\n";
    else if (c == '\t')
      shown += "\\t";
    else
      shown += static_cast<char>(c);
  }
  return shown;
}

std::string FirstDifference(const std::string& expected, const std::string& actual) {
  const auto [e, a] = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  const std::size_t at = static_cast<std::size_t>(e - expected.begin());
  const std::size_t from = at < 60 ? 0 : at - 60;
  const std::size_t line = 1 + std::count(expected.begin(), e, '\n');
  std::ostringstream report;
  report << "first difference at byte " << at << " (expected line " << line << "), sizes "
         << expected.size() << " expected, " << actual.size() << " actual\n"
         << "expected: ..." << Visible(std::string_view(expected).substr(from, at - from))
         << " >>> " << Visible(std::string_view(expected).substr(at, 60)) << "\n"
         << "actual:   ..." << Visible(std::string_view(actual).substr(from, at - from)) << " >>> "
         << Visible(std::string_view(actual).substr(at, 60)) << "\n";
  return report.str();
}

class ReferenceFiles : public ::testing::TestWithParam<Reference> {};

TEST_P(ReferenceFiles, MatchExpectedMarkup) {
  const Reference& reference = GetParam();
  const std::string actual = Colorize(reference);
  const fs::path expected_path = kFixtures / reference.ExpectedName();
  const char* update = std::getenv("TINTRA_UPDATE_REFERENCES");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(expected_path, std::ios::binary) << actual;
    GTEST_SKIP() << "rewrote " << expected_path;
  }
  ASSERT_TRUE(fs::exists(expected_path))
      << expected_path << " is missing; run update_references.sh";
  const std::string expected = ReadBytes(expected_path);
  if (expected != actual)
    ADD_FAILURE() << expected_path.filename() << "\n" << FirstDifference(expected, actual);
}

// Streamed through blocks that fill at every piece, in the middle of pieces, or never.
TEST_P(ReferenceFiles, StreamedMarkupIsTheSame) {
  const std::string expected = Colorize(GetParam());
  for (const std::size_t block_size : {1, 100, 4096, 1 << 20}) {
    const std::string streamed = Colorize(GetParam(), block_size);
    if (streamed != expected)
      ADD_FAILURE() << "block of " << block_size << "\n" << FirstDifference(expected, streamed);
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReferenceFiles, ::testing::ValuesIn(AllReferences()),
                         [](const auto& row) {
                           std::string name = row.param.ExpectedName();
                           name = name.substr(0, name.size() - std::string(".expected").size());
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

}  // namespace
}  // namespace tintra
