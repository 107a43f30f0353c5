// The lexical rules of a language described by its syntax file's "[Language]" section: which
// markers open comments and strings, which bytes make up a word, and how its words match the
// lists. The built-in languages (C, C++, assembly) have no such rules: they run their own
// scanners.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace tintra {

// The longest marker a rule may name: openers and closers are compared byte by byte at every
// candidate position, and no real language needs more.
inline constexpr std::size_t kMaxMarkerBytes = 8;

// Where a line comment's marker counts.
enum class MarkerPlace {
  Anywhere,    // wherever the top level stands (never inside a word)
  AfterBlank,  // at a line start or after a space or tab (shell's "#": "$#" is no comment)
  LineStart,   // only as a line's first byte (INI's ";")
};

struct LineCommentForm {
  std::string marker;
  MarkerPlace place = MarkerPlace::Anywhere;
};

struct BlockCommentForm {
  std::string opener;
  std::string closer;
};

struct StringForm {
  std::string opener;
  std::string closer;
  bool escapes = true;
  unsigned char escape = '\\';
  bool multiline = false;  // otherwise the string ends at the end of its line
  bool doubled = false;    // a doubled closer stands for one closer inside the string
  std::string prefix;      // bytes that may glue to the opener, coloured with it
};

struct LanguageRules {
  std::vector<LineCommentForm> line_comments;
  std::vector<BlockCommentForm> block_comments;
  bool nested_comments = false;
  std::vector<StringForm> strings;
  bool case_sensitive = false;
  // A-Z, a-z, 0-9, "_" and the section's WordBytes; never a byte of 0x80 and above, so the
  // second byte of a double-byte character can be told apart before it is taken for a word.
  std::array<bool, 256> word_bytes = DefaultWordBytes();

  static std::array<bool, 256> DefaultWordBytes() {
    std::array<bool, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
      table[byte] = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                    (byte >= '0' && byte <= '9') || byte == '_';
    }
    return table;
  }
};

// What a "[Language]" section says about its language besides the rules.
struct LanguageSection {
  std::string label;
  std::vector<std::string> extensions;
  std::vector<std::string> file_names;
  LanguageRules rules;
};

// A line of a syntax file that cannot be read as its format says: the line (from 1) and why.
struct SyntaxFileError {
  std::size_t line = 0;
  std::string what;
};

}  // namespace tintra
