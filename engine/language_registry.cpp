#include "engine/language_registry.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/language_section.h"
#include "engine/syntax_file.h"

namespace tintra {
namespace {

bool EqualsFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::vector<Language> BuiltInRows() {
  return {
      {"asm", "ASM", {"asm", "s", "inc", "nasm"}, {}, {}, SourceKind::Asm, {}, {}},
      {"cpp",
       "C++",
       {"cpp", "h", "hh", "hpp", "hxx", "h++", "inl", "ipp", "tpp", "cc", "cxx", "c++", "cp"},
       {},
       {},
       SourceKind::Cpp,
       {},
       {}},
      {"c", "C", {"c"}, {}, {}, SourceKind::Cpp, {}, {}},
  };
}

bool IsBuiltInName(std::string_view name) {
  return name == "asm" || name == "cpp" || name == "c";
}

// True when a whole line of `text` from `from` on is a word-list header; `from` moves past the
// whole lines searched. Only a line that starts with "[" can be one: the search goes from
// bracket to bracket, not through every line.
bool HoldsWordListHeader(std::string_view text, std::size_t& from) {
  for (std::size_t at = text.find('[', from); at != std::string_view::npos;
       at = text.find('[', at + 1)) {
    if (at > 0 && text[at - 1] != '\n') continue;
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) break;  // the line is not whole yet
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (IsWordListHeader(line)) return true;
  }
  const std::size_t last_break = text.rfind('\n');
  if (last_break != std::string_view::npos && last_break + 1 > from) from = last_break + 1;
  return false;
}

// The head of a syntax file: the section stands before the first word-list header, within
// kMaxLanguageHeadBytes; the few bytes more let a header that starts at the limit be seen whole.
// Read a piece at a time up to that header, since the words after it are not needed here and
// most sections are a few hundred bytes. Null with `why` and its errno set when the file cannot
// be opened or read.
std::optional<std::string> ReadHead(const std::string& path, std::string& why, int& why_errnum) {
  constexpr std::size_t kLongestHeaderLine = sizeof("[Register]\r\n");
  constexpr std::size_t kLimit = kMaxLanguageHeadBytes + kLongestHeaderLine;
  constexpr std::size_t kPiece = std::size_t{4} << 10;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    why_errnum = errno;
    why = std::generic_category().message(why_errnum);
    return std::nullopt;
  }
  // Read straight into the piece, so the stream needs no buffer of its own; the piece is not
  // cleared first, as a string's growth would clear it for every file at every start.
  std::setvbuf(file, nullptr, _IONBF, 0);
  std::array<char, kPiece> piece;
  std::string head;
  std::size_t looked_at = 0;
  bool failed = false;
  while (head.size() < kLimit) {
    const std::size_t read =
        std::fread(piece.data(), 1, std::min(kPiece, kLimit - head.size()), file);
    head.append(piece.data(), read);
    failed = std::ferror(file) != 0;
    if (failed || read == 0 || HoldsWordListHeader(head, looked_at)) break;
  }
  const int error = errno;
  std::fclose(file);
  if (failed) {
    why_errnum = error;
    why = std::generic_category().message(error);
    return std::nullopt;
  }
  return head;
}

// Per name, the regular syntax files of that name, in folder order: a later folder's replaces
// an earlier one's. A folder or a FIFO of that name is no syntax file. Names are taken from the
// entries' own text, without taking each path apart: this runs at every start.
std::map<std::string, std::vector<std::string>> SyntaxFiles(
    const std::vector<std::string>& folders) {
  constexpr std::string_view kSuffix = ".stx";
  std::map<std::string, std::vector<std::string>> files;
  for (const std::string& folder : folders) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
      const std::string& path = it->path().native();
      const std::string_view base = BaseNameOf(path);
      // As path::stem and path::extension read a name: a leading dot is no extension's.
      if (base.size() <= kSuffix.size() || !base.ends_with(kSuffix)) continue;
      std::error_code kind_error;
      if (!it->is_regular_file(kind_error)) continue;
      files[std::string(base.substr(0, base.size() - kSuffix.size()))].push_back(path);
    }
  }
  return files;
}

// The row of the last of `paths` that can be read; the later ones that cannot are told of in
// the row. Null when none has a section.
std::optional<Language> RowOf(const std::string& name, const std::vector<std::string>& paths,
                              std::vector<RegistryProblem>* problems) {
  std::vector<RegistryProblem> passed_over;
  for (auto path = paths.rbegin(); path != paths.rend(); ++path) {
    std::string why;
    int why_errnum = 0;
    const std::optional<std::string> head = ReadHead(*path, why, why_errnum);
    if (!head) {
      passed_over.push_back({*path, SyntaxFileError{0, why}, why_errnum});
      if (problems) problems->push_back(passed_over.back());
      continue;
    }
    // Only a caller that asks for every file's faults needs each file's rules read.
    ParsedLanguageSection parsed =
        problems ? ParseLanguageSection(*head) : ParseLanguageNames(*head);
    if (parsed.error && problems) problems->push_back({*path, *parsed.error});
    if (!parsed.present) return std::nullopt;
    // A broken file still names its language with what it said before the fault, so that its
    // conversion reports the fault instead of refusing the file.
    std::string label = parsed.section.label.empty() ? name : std::move(parsed.section.label);
    return Language{name,
                    std::move(label),
                    std::move(parsed.section.extensions),
                    std::move(parsed.section.file_names),
                    std::move(parsed.section.interpreters),
                    SourceKind::Rules,
                    *path,
                    std::move(passed_over)};
  }
  return std::nullopt;
}

}  // namespace

const LanguageRegistry& LanguageRegistry::BuiltIn() {
  static const LanguageRegistry registry = [] {
    LanguageRegistry rows;
    rows.languages_ = BuiltInRows();
    return rows;
  }();
  return registry;
}

LanguageRegistry LanguageRegistry::Read(const std::vector<std::string>& folders,
                                        std::vector<RegistryProblem>* problems) {
  LanguageRegistry registry = BuiltIn();
  const std::map<std::string, std::vector<std::string>> files = SyntaxFiles(folders);
  registry.languages_.reserve(registry.languages_.size() + files.size());
  for (const auto& [name, paths] : files) {
    if (IsBuiltInName(name)) continue;
    if (std::optional<Language> row = RowOf(name, paths, problems)) {
      registry.languages_.push_back(std::move(*row));
    }
  }
  return registry;
}

std::vector<std::string> LanguageRegistry::Names() const {
  std::vector<std::string> names;
  for (const Language& language : languages_) names.push_back(language.name);
  return names;
}

const Language* LanguageRegistry::ForType(std::string_view type) const {
  for (bool folded : {false, true}) {
    auto same = [&](std::string_view name) {
      return folded ? EqualsFolded(name, type) : name == type;
    };
    for (const Language& language : languages_) {
      if (same(language.name)) return &language;
    }
    for (const Language& language : languages_) {
      if (std::any_of(language.extensions.begin(), language.extensions.end(), same)) {
        return &language;
      }
    }
  }
  return nullptr;
}

const Language* LanguageRegistry::ForPath(std::string_view path) const {
  const std::string_view base = BaseNameOf(path);
  for (const Language& language : languages_) {
    const auto& names = language.file_names;
    if (std::find(names.begin(), names.end(), base) != names.end()) return &language;
  }
  const std::size_t dot = base.rfind('.');
  if (dot == std::string_view::npos) return nullptr;
  const std::string_view extension = base.substr(dot + 1);
  for (bool folded : {false, true}) {
    for (const Language& language : languages_) {
      for (const std::string& taken : language.extensions) {
        if (folded ? EqualsFolded(taken, extension) : taken == extension) return &language;
      }
    }
  }
  return nullptr;
}

const Language* LanguageRegistry::ForInterpreter(std::string_view interpreter) const {
  for (const Language& language : languages_) {
    const auto& names = language.interpreters;
    if (std::find(names.begin(), names.end(), interpreter) != names.end()) return &language;
  }
  return nullptr;
}

std::string SyntaxFileIn(const std::vector<std::string>& folders, std::string_view name) {
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    const std::string path = SyntaxFilePath(*folder, name);
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  return folders.empty() ? SyntaxFilePath(".", name) : SyntaxFilePath(folders.front(), name);
}

std::string SyntaxFileOf(const Language& language, const std::vector<std::string>& folders) {
  return language.syntax_file.empty() ? SyntaxFileIn(folders, language.name) : language.syntax_file;
}

std::string_view BaseNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace tintra
