// The syntax-file reader on arbitrary bytes. Checked on each run:
// - the lists equal those of a plain three-pass reading of the text, as a text-mode reader
//   would see it: each section read from the start of the file up to its first header, then
//   line by line to one of the other headers;
// - the same text with CR LF line ends gives the same lists;
// - every word cut from the text is classified as a scan of the lists in keyword, macro,
//   register order would classify it, ignoring ASCII case;
// - the reading of a [Language] section's names alone, which chooses a language at each start,
//   gives the names and presence that the reading of the whole section gives, and no fault
//   that the whole reading does not find.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/language_section.h"
#include "engine/syntax_file.h"
#include "engine/word_bytes.h"
#include "fuzz/fuzz_check.h"

namespace tintra {
namespace {

constexpr std::array<std::string_view, 3> kHeaders = {"[Keyword]", "[Macro]", "[Register]"};

// The next line from `at` (LF ends it, a CR before the LF is dropped); false at the end.
bool NextLine(std::string_view text, std::size_t& at, std::string_view& line) {
  if (at >= text.size()) return false;
  std::size_t feed = text.find('\n', at);
  std::size_t end = feed == std::string_view::npos ? text.size() : feed;
  line = text.substr(at, end - at);
  if (feed != std::string_view::npos && !line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  at = feed == std::string_view::npos ? text.size() : feed + 1;
  return true;
}

std::vector<std::string> ThreePassSection(std::string_view text, std::size_t section) {
  std::vector<std::string> entries;
  std::size_t at = 0;
  std::string_view line;
  while (NextLine(text, at, line) && line != kHeaders[section]) {
  }
  while (NextLine(text, at, line)) {
    bool other_header = false;
    for (std::size_t h = 0; h < kHeaders.size(); ++h)
      other_header |= h != section && line == kHeaders[h];
    if (other_header) break;
    if (!line.empty()) entries.emplace_back(line);
  }
  return entries;
}

char Folded(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Folded(a[i]) != Folded(b[i])) return false;
  }
  return true;
}

WordClass ScanLists(const SyntaxTables& tables, std::string_view word) {
  const tintra::WordList* lists[] = {&tables.Keywords(), &tables.Macros(), &tables.Registers()};
  const WordClass classes[] = {WordClass::Keyword, WordClass::Macro, WordClass::Register};
  for (std::size_t list = 0; list < 3; ++list) {
    for (std::string_view entry : *lists[list]) {
      if (EqualIgnoringCase(entry, word)) return classes[list];
    }
  }
  return WordClass::None;
}

std::string WithCrLf(std::string_view text) {
  std::string converted;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) converted += '\r';
    converted += text[i];
  }
  return converted;
}

void CheckWords(const SyntaxTables& tables, std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (!IsWordChar(static_cast<unsigned char>(text[at]))) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && IsWordChar(static_cast<unsigned char>(text[end]))) ++end;
    const std::string_view word = text.substr(at, end - at);
    FUZZ_CHECK(tables.ClassifyWord(word) == ScanLists(tables, word));
    at = end;
  }
}

void CheckLanguageNames(std::string_view text) {
  const ParsedLanguageSection whole = ParseLanguageSection(text);
  const ParsedLanguageSection names = ParseLanguageNames(text);
  FUZZ_CHECK(names.present == whole.present);
  FUZZ_CHECK(names.section.label == whole.section.label);
  FUZZ_CHECK(names.section.extensions == whole.section.extensions);
  FUZZ_CHECK(names.section.file_names == whole.section.file_names);
  FUZZ_CHECK(names.section.interpreters == whole.section.interpreters);
  FUZZ_CHECK(!names.error || whole.error);
}

}  // namespace
}  // namespace tintra

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const tintra::SyntaxTables tables = tintra::ParseSyntaxText(text);
  FUZZ_CHECK(tables.Keywords() == tintra::ThreePassSection(text, 0));
  FUZZ_CHECK(tables.Macros() == tintra::ThreePassSection(text, 1));
  FUZZ_CHECK(tables.Registers() == tintra::ThreePassSection(text, 2));

  const tintra::SyntaxTables crlf = tintra::ParseSyntaxText(tintra::WithCrLf(text));
  FUZZ_CHECK(crlf.Keywords() == tables.Keywords());
  FUZZ_CHECK(crlf.Macros() == tables.Macros());
  FUZZ_CHECK(crlf.Registers() == tables.Registers());

  tintra::CheckWords(tables, text);
  tintra::CheckLanguageNames(text);
  return 0;
}
