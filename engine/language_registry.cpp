#include "engine/language_registry.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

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
      {"asm", "ASM", {"asm", "s", "inc", "nasm"}, {}, SourceKind::Asm},
      {"cpp",
       "C++",
       {"cpp", "h", "hh", "hpp", "hxx", "h++", "inl", "ipp", "tpp", "cc", "cxx", "c++", "cp"},
       {},
       SourceKind::Cpp},
      {"c", "C", {"c"}, {}, SourceKind::Cpp},
  };
}

bool IsBuiltInName(std::string_view name) {
  return name == "asm" || name == "cpp" || name == "c";
}

// The first part of a syntax file, up to the first word-list header, is all a registry needs.
std::string ReadHead(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head;
  std::string line;
  while (head.size() < kMaxSyntaxFileBytes && std::getline(in, line)) {
    head += line;
    head += '\n';
    if (line == "[Keyword]" || line == "[Keyword]\r" || line == "[Macro]" || line == "[Macro]\r" ||
        line == "[Register]" || line == "[Register]\r") {
      break;
    }
  }
  return head;
}

// Per name, the syntax file that counts: a later folder's replaces an earlier one's.
std::map<std::string, std::filesystem::path> SyntaxFiles(const std::vector<std::string>& folders) {
  std::map<std::string, std::filesystem::path> files;
  for (const std::string& folder : folders) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
      const std::filesystem::path& path = it->path();
      if (path.extension() != ".stx" || !it->is_regular_file(error)) continue;
      files[path.stem().string()] = path;
    }
  }
  return files;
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
  for (const auto& [name, path] : SyntaxFiles(folders)) {
    if (IsBuiltInName(name)) continue;
    const ParsedLanguageSection parsed = ParseLanguageSection(ReadHead(path));
    if (parsed.error && problems) problems->push_back({path.string(), *parsed.error});
    if (!parsed.present) continue;
    // A broken file still names its language with what it said before the fault, so that its
    // conversion reports the fault instead of refusing the file.
    const std::string& label = parsed.section.label.empty() ? name : parsed.section.label;
    registry.languages_.push_back(
        {name, label, parsed.section.extensions, parsed.section.file_names, SourceKind::Rules});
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

std::string SyntaxFileIn(const std::vector<std::string>& folders, std::string_view name) {
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    const std::string path = SyntaxFilePath(*folder, name);
    std::error_code error;
    if (std::filesystem::exists(path, error)) return path;
  }
  return folders.empty() ? SyntaxFilePath(".", name) : SyntaxFilePath(folders.front(), name);
}

std::string_view BaseNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace tintra
