// The keyword, macro and register lists of one syntax file, and the lookup of a word in them.
//
// The lists keep every entry exactly as read, in file order, duplicates included. Lookup folds
// ASCII letter case and answers with the first list (keyword, macro, register) that holds the
// word. An index is built when the lists are set, so a lookup never scans the lists; an entry
// holding a byte that cannot occur in a word never matches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tintra {

enum class WordClass : std::uint8_t { None, Keyword, Macro, Register };

class SyntaxTables {
 public:
  SyntaxTables() = default;
  SyntaxTables(std::vector<std::string> keywords, std::vector<std::string> macros,
               std::vector<std::string> registers);

  const std::vector<std::string>& Keywords() const { return keywords_; }
  const std::vector<std::string>& Macros() const { return macros_; }
  const std::vector<std::string>& Registers() const { return registers_; }
  bool Empty() const { return keywords_.empty() && macros_.empty() && registers_.empty(); }

  void Clear();

  // `word` is a non-empty run of bytes for which IsWordChar holds.
  WordClass ClassifyWord(std::string_view word) const;

 private:
  void BuildIndex();

  std::vector<std::string> keywords_;
  std::vector<std::string> macros_;
  std::vector<std::string> registers_;
  // Index structures are private to the implementation (see syntax_tables.cpp).
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t offset = 0;  // into folded_words_
    std::uint32_t length = 0;  // 0 marks an empty slot
    WordClass word_class = WordClass::None;
  };
  std::vector<Slot> slots_;
  std::string folded_words_;
};

}  // namespace tintra
