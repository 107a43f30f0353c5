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

// A syntax file that names a language but breaks the format, or that cannot be read: where, and
// why (line 0 when the file could not be read at all).
struct RegistryProblem {
  std::string path;
  SyntaxFileError error;
  // The errno behind an unreadable file's reason, 0 when no system call failed (a fault of
  // the format), so that a program may tell it in another language without its English text.
  int errnum = 0;
};

struct Language {
  std::string name;
  std::string label;
  std::vector<std::string> extensions;
  std::vector<std::string> file_names;
  // The interpreters a script's "#!" line names for this language.
  std::vector<std::string> interpreters;
  // Cpp or Asm for a built-in row; Rules for one whose rules come from its syntax file.
  SourceKind kind = SourceKind::Rules;
  // A data row's syntax file: the very file the row was read from, so that the conversion reads
  // the same one. Empty for a built-in row, whose file is found by SyntaxFileIn.
  std::string syntax_file;
  // Files of this name in later folders that could not be read, so that the row comes from an
  // earlier folder's file; each conversion of the language tells of them.
  std::vector<RegistryProblem> passed_over;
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
  // The language that lists `interpreter` among its interpreters, matched exactly; null when
  // none does.
  const Language* ForInterpreter(std::string_view interpreter) const;

 private:
  std::vector<Language> languages_;
};

// The path of a built-in language's syntax file: in the last of `folders` that holds one as a
// regular file, else in the first.
std::string SyntaxFileIn(const std::vector<std::string>& folders, std::string_view name);

// The syntax file a conversion of `language` reads: the data row's own file, else the one
// SyntaxFileIn finds.
std::string SyntaxFileOf(const Language& language, const std::vector<std::string>& folders);

// The text after the last "/" of `path`.
std::string_view BaseNameOf(std::string_view path);

}  // namespace tintra
