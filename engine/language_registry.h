// The languages Tintra converts: one row each with its name (also its syntax file's base name),
// the file names it takes, how it is scanned and its label in the dialog.
//
// C, C++ and assembly are built in: their rules are fixed in code, and they are known without
// reading any folder. Every other language is a syntax file with a "[Language]" section; the
// folders are read in order, a file in a later folder taking the place of an earlier one's of
// the same name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/language_rules.h"
#include "engine/source_type.h"

namespace tintra {

struct Language {
  std::string name;
  std::string label;
  std::vector<std::string> extensions;
  std::vector<std::string> file_names;
  // Cpp or Asm for a built-in row; Rules for one whose rules come from its syntax file.
  SourceKind kind = SourceKind::Rules;
};

// A syntax file that names a language but breaks the format: where, and why.
struct RegistryProblem {
  std::string path;
  SyntaxFileError error;
};

class LanguageRegistry {
 public:
  // The built-in rows alone: asm, cpp, c.
  static const LanguageRegistry& BuiltIn();
  // The built-in rows, then the languages of the syntax files in `folders` (a missing folder is
  // none), data rows after them ordered by name. A file that breaks the format keeps what it
  // said before the fault (its label is its name when it gave none) and is reported in
  // `problems` when given.
  static LanguageRegistry Read(const std::vector<std::string>& folders,
                               std::vector<RegistryProblem>* problems = nullptr);

  const std::vector<Language>& Languages() const { return languages_; }
  std::vector<std::string> Names() const;

  // The language a type string names: its name, else one of its extensions; exact case first,
  // then ASCII case folded. Null when none does.
  const Language* ForType(std::string_view type) const;
  // The language of a file: its base name among the file names, then its extension.
  const Language* ForPath(std::string_view path) const;

 private:
  std::vector<Language> languages_;
};

// The path of a language's syntax file: in the last of `folders` that holds one, else in the
// first.
std::string SyntaxFileIn(const std::vector<std::string>& folders, std::string_view name);

// The text after the last "/" of `path`.
std::string_view BaseNameOf(std::string_view path);

}  // namespace tintra
