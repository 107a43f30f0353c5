// The lexical rules of a language described by its syntax file's "[Language]" section: which
// markers open comments and strings, which bytes make up a word, and how its words match the
// lists. The built-in languages (C, C++, assembly) have no such rules: they run their own
// scanners.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/syntax_tables.h"

namespace tintra {

// The closer of a delimiter that may be a bracket: a bracket's partner, else the byte itself.
constexpr char BracketPartner(char c) {
  switch (c) {
    case '(':
      return ')';
    case '[':
      return ']';
    case '{':
      return '}';
    case '<':
      return '>';
    default:
      return c;
  }
}

// The longest marker a rule may name: openers and closers are compared byte by byte at every
// candidate position, and no real language needs more.
inline constexpr std::size_t kMaxMarkerBytes = 8;

// Where a line comment's marker counts.
enum class MarkerPlace {
  Anywhere,    // wherever the top level stands (never inside a word)
  AfterBlank,  // at a line start or after a space or tab (shell's "#": "$#" is no comment)
  LineStart,   // only as a line's first byte (INI's ";")
  // Only where a command starts: first non-blank on its line or after a ";" (Tcl's "#":
  // "upvar #0 x" and "puts a#b" are no comments, "set a 1 ;# x" is).
  CommandStart,
};

struct LineCommentForm {
  std::string marker;
  MarkerPlace place = MarkerPlace::Anywhere;
  std::string not_after;  // right after one of these bytes the marker is code (Perl's $#array)
  // A marker of word bytes counts even where a word goes on after it: in fixed-form Fortran a
  // "C" in column one comments out the line, "CALL X" too (statements start in column seven).
  bool any_after = false;
  // For CommandStart, the bytes that separate commands on a line (cmd's "&", "|", "("), and
  // those that may stand before a command where one starts (cmd's "@" that silences it:
  // "@rem x" is a comment, "user@rem.com" is not).
  std::string command_separators = ";";
  std::string command_prefixes;
};

struct BlockCommentForm {
  std::string opener;
  std::string closer;
  // The opener ends in "[[" and the closer is "]]", and any number of "=" may stand between
  // the two brackets of each, the closer taking as many as its opener (Lua's --[==[ ]==]).
  bool levels = false;
  // Pairs of this form nest, whatever the others do (D's /+ +/ nests, its /* */ does not).
  bool nested = false;
};

// A hole in a string: from its opener (${, {, $() to the matching closer the text is code,
// brackets of the opener's kind counted; then the string goes on.
struct HoleForm {
  std::string opener;            // ends in "{", "(" or "["
  char closer = '}';             // the partner of the opener's last byte
  bool code_delimiters = false;  // the opener and closer are coloured as code too
};

struct StringForm {
  std::string opener;
  std::string closer;
  bool escapes = true;
  // The escape's first byte, and the bytes that must follow it for it to escape: NSIS's "$\"
  // takes the byte after it as text, while a "$" before anything else is text itself.
  unsigned char escape = '\\';
  std::string escape_tail;
  // A one-line string whose line ends right after this byte goes on in the next line, though
  // the byte escapes nothing (NSIS's "\" at a line's end).
  char continued = 0;
  bool multiline = false;  // otherwise the string ends at the end of its line
  bool doubled = false;    // a doubled closer stands for one closer inside the string
  std::string prefix;      // bytes that may glue to the opener, coloured with it
  bool levels = false;     // "[[" and "]]" with any number of "=" between, as for comments
  // A character literal: the opener counts only when its closer follows after exactly one
  // character or one escape sequence ('x', '\n', '\u{1F600}'); Rust's lifetime 'a is code.
  bool char_literal = false;
  std::vector<HoleForm> holes;
  // When set, holes open only in a string whose prefix holds one of these (Python's f"{x}").
  std::string hole_prefix;
  // At a hole's own level this byte ends its code, and the rest to the closer is string
  // (the format after the colon in Python's f"{x:>10}").
  char hole_format = 0;
  // A sigil before a name marks the name as code ("$name"); with `variable_code` the sigil too,
  // as do shell's "$1" and "$?".
  char variable = 0;
  bool variable_code = false;
  // Variables between two bytes, as cmd reads them (`codevar=%%`): the first byte, a name and
  // the second (%NAME%, !NAME!); with `codeargs=%` also the first byte before an argument (%1,
  // %*, %~dp0), or doubled before a for variable (%%i, %%~ni); all of it is code.
  struct EnclosedVariable {
    char sigil = 0;
    char closer = 0;
    bool arguments = false;  // `codeargs=%`: the argument and for-variable forms too
  };
  std::vector<EnclosedVariable> enclosed_variables;
  // When any is set, the opener counts only where the last non-blank byte before it is one of
  // these or it is the first of its line (YAML: "key: 'x'", "- 'x'", but "it's" is text).
  std::array<bool, 256> after{};
  bool after_only = false;
  // Right after one of these bytes, or with `not_after_word` right after a word, the opener is
  // code: MATLAB's transpose (a', x(1)', b.') is no string.
  std::array<bool, 256> not_after{};
  bool not_after_word = false;
  bool not_after_any = false;
  // Where the first non-blank byte after the opener is one of these, the opener is code: CSS's
  // url("x") is a call with a string, url(x) one literal.
  std::array<bool, 256> not_before{};
  bool not_before_any = false;
};

// A regular-expression literal: it opens only where the code before it expects an operand, so
// that "a / b / c" stays a division. It ends at its closer on the same line (a "/" inside a
// "[...]" class or after the escape "\\" does not close it); letters right after the closer are
// its flags. Without a closer on its line the opener is code.
struct RegexForm {
  std::string opener;
  std::string closer;
  // The last non-blank byte before the opener says an operand follows: "(", ",", "=" ... The
  // start of a line always does.
  std::array<bool, 256> after{};
  // Words after which an operand follows (return, typeof).
  std::vector<std::string> words;
  // After a blank, an opener followed by neither a blank nor "=" opens (Ruby's "puts /x/").
  bool spaced = false;
};

// A heredoc: the opener and a marker word (bare, 'quoted', "quoted" or after a backslash)
// name the line that ends the text; the text runs from the next line to that line.
struct HeredocForm {
  std::string opener;
  std::string indent;     // bytes after the opener that let the ending line be indented (<<-)
  bool indented = false;  // the ending line may always be indented (PHP)
  bool blanks = false;    // blanks may stand between the opener and the marker (<< EOF)
  bool trail = false;     // code may follow the marker on its ending line (PHP's EOT;)
};

// Quote operators: a name (Perl's q, qw, s; Ruby's %w) right before any delimiter byte
// other than a letter, a digit, a blank or one of = , ; ) ] } >. A bracket delimiter closes
// with its partner, and pairs of it nest inside; any other closes with itself.
struct QuoteForm {
  std::vector<std::string> names;
  bool two_parts = false;  // s/a/b/, tr{a}{b}: a second part follows the first
  bool flags = false;      // letters right after the closer belong to it (s/a/b/g)
};

// Settings files: a line that is a section header alone ([section]) is coloured as a keyword;
// on a key line the value after the first separator (= or :) is a string, up to a comment
// that may stand there or the line's end.
// A comment may follow a header on its line ([tool.ruff] # lint). With `continued`, a value
// whose line ends in a backslash goes on in the next line, whose text is a string too; the
// backslash is code.
struct SettingsLines {
  std::string header_opener;  // empty: no headers
  std::string header_closer;
  std::string separators;  // empty: no values
  bool continued = false;
};

// A symbol: the marker right before a name, and not after a word or the marker's last byte
// (a::b), makes the marker and the name one string (Ruby's :name; Common Lisp's :key, #:name
// and 'name).
struct SymbolForm {
  std::string marker;
  // The name may start with any word byte, not only a letter or "_" (Common Lisp's
  // '*print-base*, :24-bit and '%frob, where Ruby's :1 is no symbol).
  bool any_word = false;
};

// A marker right before a word, and not after a word or itself, makes the marker and the word
// one run of a list's colour: YAML's tags !Ref and !!str.
struct WordMarkForm {
  std::string marker;
  WordClass word_class = WordClass::Keyword;
  // The marker counts right after a word or itself too: TeX's \def\foo and x\relax.
  bool anywhere = false;
};

// A block of text: an indicator that ends its line (after its digits, "+" and "-", and before
// a comment) where a value starts says that the lines after it, as long as they are empty or
// more indented than the key of its line, are text as it stands: nothing opens there and no
// word is coloured (YAML's block scalars "key: |" and ">-").
struct BlockTextForm {
  std::vector<std::string> indicators;  // empty: none
  // The indicator counts only first on its line or where the last non-blank byte before it is
  // one of these (with none set, only first on its line).
  std::array<bool, 256> after{};
};

// An argument list: right after a word (blanks between, on its line) the opener starts a list
// that its partner ends, pairs of the two counted inside; the brackets are code. Inside it the
// comments and strings open as elsewhere, but every other argument is a string: a run of bytes
// up to a blank, a line end, a bracket of the list, a comment or a quote, "\" taking the byte
// after it. An argument that is a whole listed word keeps the word's colour; from a hole's
// opener to the partner of its last byte the text is code (CMake: set(x ${y}/z "w" PUBLIC)).
struct ArgumentListForm {
  char opener = 0;  // 0: no argument lists
  char closer = 0;
  std::vector<std::string> holes;  // each ends in "{", "(" or "["
  // A word keeps its colour only in its list entry's case, where the rest of the language
  // ignores case (CMake's commands do, its argument keywords do not).
  bool exact_words = false;
};

struct LanguageRules {
  std::vector<LineCommentForm> line_comments;
  std::vector<BlockCommentForm> block_comments;
  bool nested_comments = false;
  std::vector<StringForm> strings;
  std::vector<RegexForm> regexes;
  std::vector<HeredocForm> heredocs;
  std::vector<QuoteForm> quotes;
  SettingsLines settings;
  std::vector<SymbolForm> symbols;
  std::vector<WordMarkForm> word_marks;
  // A word, or a string, right before this marker, when the marker is not doubled (A::B), is a
  // string with the marker: Ruby's hash labels key: 1 and "key": 1. Empty: none.
  std::string word_label;
  BlockTextForm block_text;
  ArgumentListForm arguments;
  // Words that start with A-Z and that no list holds take this list's colour (Haskell's types,
  // constructors and modules). None: they stay plain.
  WordClass capitalized = WordClass::None;
  // Outside comments and strings, this byte takes the byte after it as it is: shell's \' is a
  // quote that opens nothing. 0: none.
  char code_escape = 0;
  bool case_sensitive = false;
  // A-Z, a-z, 0-9, "_" and the section's WordBytes; never a byte of 0x80 and above, so the
  // second byte of a double-byte character can be told apart before it is taken for a word.
  std::array<bool, 256> word_bytes = DefaultWordBytes();

  // Made once at compile time: every syntax file's section starts from it, and a registry
  // reads them all at each start.
  static std::array<bool, 256> DefaultWordBytes() {
    static constexpr std::array<bool, 256> kTable = [] {
      std::array<bool, 256> table{};
      for (unsigned byte = 0; byte < 256; ++byte) {
        table[byte] = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                      (byte >= '0' && byte <= '9') || byte == '_';
      }
      return table;
    }();
    return kTable;
  }
};

// What a "[Language]" section says about its language besides the rules.
struct LanguageSection {
  std::string label;
  std::vector<std::string> extensions;
  std::vector<std::string> file_names;
  // The programs a script's "#!" line names to run it ("bash", "python"), without a version.
  std::vector<std::string> interpreters;
  LanguageRules rules;
};

// A line of a syntax file that cannot be read as its format says: the line (from 1) and why.
struct SyntaxFileError {
  std::size_t line = 0;
  std::string what;
};

}  // namespace tintra
