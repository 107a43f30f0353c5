#include "engine/language_section.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace tintra {
namespace {

constexpr std::string_view kSectionHeader = "[Language]";
// The longest escape a string may have (NSIS's "$\" is two bytes).
constexpr std::size_t kMaxEscapeBytes = 4;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The blank-separated items of a value. Most values hold a few items: those are kept without an
// allocation.
class BlankSeparated {
 public:
  explicit BlankSeparated(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
      while (at < text.size() && IsBlank(text[at])) ++at;
      std::size_t end = at;
      while (end < text.size() && !IsBlank(text[end])) ++end;
      if (end > at) Add(text.substr(at, end - at));
      at = end;
    }
  }
  BlankSeparated(const BlankSeparated&) = delete;
  BlankSeparated& operator=(const BlankSeparated&) = delete;

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string_view operator[](std::size_t i) const { return begin()[i]; }
  const std::string_view* begin() const { return more_.empty() ? few_.data() : more_.data(); }
  const std::string_view* end() const { return begin() + count_; }

 private:
  void Add(std::string_view item) {
    if (more_.empty() && count_ < few_.size()) {
      few_[count_++] = item;
      return;
    }
    if (more_.empty()) more_.assign(few_.begin(), few_.end());
    more_.push_back(item);
    ++count_;
  }

  std::array<std::string_view, 16> few_;
  std::vector<std::string_view> more_;
  std::size_t count_ = 0;
};

// `text` with A-Z folded to a-z, in `buffer`; a text longer than it is no key at all (empty).
template <std::size_t kSize>
std::string_view Lower(std::string_view text, std::array<char, kSize>& buffer) {
  if (text.size() > kSize) return {};
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    buffer[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  }
  return {buffer.data(), text.size()};
}

// The value of an option written `name=value` (`name` given with its "="), an empty one too:
// for options whose empty value has a fault of its own; nothing for another option.
std::optional<std::string_view> OptionOrEmpty(std::string_view option, std::string_view name) {
  if (option.substr(0, name.size()) != name) return std::nullopt;
  return option.substr(name.size());
}

// The same, nothing for an empty value either.
std::optional<std::string_view> OptionValue(std::string_view option, std::string_view name) {
  const std::optional<std::string_view> value = OptionOrEmpty(option, name);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

// The value of `name=X` when X is one byte.
std::optional<char> OptionByte(std::string_view option, std::string_view name) {
  const std::optional<std::string_view> value = OptionValue(option, name);
  if (!value || value->size() != 1) return std::nullopt;
  return value->front();
}

void MarkBytes(std::string_view bytes, std::array<bool, 256>& table) {
  for (char c : bytes) table[static_cast<unsigned char>(c)] = true;
}

std::string UnknownOption(std::string_view option) {
  return "unknown option \"" + std::string(option) + "\"";
}

// One line's reading; a failure carries the reason, the caller adds the line.
class SectionReader {
 public:
  explicit SectionReader(LanguageSection& section) : section_(section) {}

  using Handler = std::optional<std::string> (SectionReader::*)(std::string_view);

  // The reading of a key's value, by the key folded to lower case; null for no key of the
  // section.
  static Handler HandlerOf(std::string_view key) {
    if (key == "label") return &SectionReader::Label;
    if (key == "extensions") return &SectionReader::Extensions;
    if (key == "filenames") return &SectionReader::FileNames;
    if (key == "interpreters") return &SectionReader::Interpreters;
    if (key == "casesensitive") return &SectionReader::CaseSensitive;
    if (key == "nestedcomments") return &SectionReader::NestedComments;
    if (key == "wordbytes") return &SectionReader::WordBytes;
    if (key == "linecomment") return &SectionReader::LineComment;
    if (key == "blockcomment") return &SectionReader::BlockComment;
    if (key == "string") return &SectionReader::String;
    if (key == "regex") return &SectionReader::Regex;
    if (key == "heredoc") return &SectionReader::Heredoc;
    if (key == "quoteoperator") return &SectionReader::QuoteOperator;
    if (key == "codeescape") return &SectionReader::CodeEscape;
    if (key == "symbol") return &SectionReader::Symbol;
    if (key == "sectionheader") return &SectionReader::SectionHeader;
    if (key == "keyvalue") return &SectionReader::KeyValue;
    if (key == "continuedvalues") return &SectionReader::ContinuedValues;
    if (key == "wordmark") return &SectionReader::WordMark;
    if (key == "wordlabel") return &SectionReader::WordLabel;
    if (key == "blocktext") return &SectionReader::BlockText;
    if (key == "capitalizedwords") return &SectionReader::CapitalizedWords;
    if (key == "argumentlist") return &SectionReader::ArgumentList;
    return nullptr;
  }

  // True for the keys that say how a language is chosen, which come before its rules.
  static bool IsNameKey(Handler handler) {
    return handler == &SectionReader::Label || handler == &SectionReader::Extensions ||
           handler == &SectionReader::FileNames || handler == &SectionReader::Interpreters;
  }

  std::optional<std::string> Line(std::string_view line) {
    const std::optional<KeyedLine> keyed = Keyed(line);
    if (!keyed) return "expected Key=Value";
    if (!keyed->handler) return UnknownKey(line);
    return (this->*keyed->handler)(keyed->value);
  }

  struct KeyedLine {
    Handler handler;
    std::string_view value;
  };
  // The line's key and value; nothing without an "=".
  static std::optional<KeyedLine> Keyed(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    std::array<char, 32> folded;  // longer than any key
    const std::string_view key = Lower(Trimmed(line.substr(0, equals)), folded);
    return KeyedLine{HandlerOf(key), Trimmed(line.substr(equals + 1))};
  }
  static std::string UnknownKey(std::string_view line) {
    return "unknown key \"" + std::string(Trimmed(line.substr(0, line.find('=')))) + "\"";
  }

 private:
  std::optional<std::string> Label(std::string_view value) {
    if (value.empty()) return "empty label";
    section_.label = value;
    return std::nullopt;
  }
  std::optional<std::string> Extensions(std::string_view value) {
    return Names(value, section_.extensions);
  }
  std::optional<std::string> FileNames(std::string_view value) {
    return Names(value, section_.file_names);
  }
  std::optional<std::string> Interpreters(std::string_view value) {
    return Names(value, section_.interpreters);
  }
  static std::optional<std::string> Names(std::string_view value, std::vector<std::string>& to) {
    const BlankSeparated names(value);
    // One allocation for the usual one-line list: every language's names are read at every
    // start. A list spread over many lines grows by doubling (an exact reserve per line would
    // copy the whole list each time).
    if (to.empty()) to.reserve(names.size());
    for (std::string_view name : names) to.emplace_back(name);
    return std::nullopt;
  }
  std::optional<std::string> CaseSensitive(std::string_view value) {
    return Flag(value, section_.rules.case_sensitive);
  }
  std::optional<std::string> NestedComments(std::string_view value) {
    return Flag(value, section_.rules.nested_comments);
  }
  std::optional<std::string> ContinuedValues(std::string_view value) {
    return Flag(value, section_.rules.settings.continued);
  }
  static std::optional<std::string> Flag(std::string_view value, bool& to) {
    if (value != "0" && value != "1") return "expected 0 or 1, not \"" + std::string(value) + "\"";
    to = value == "1";
    return std::nullopt;
  }
  std::optional<std::string> WordBytes(std::string_view value) {
    for (char c : value) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte <= ' ' || byte >= 0x7F) return "word bytes must be printable ASCII";
      section_.rules.word_bytes[byte] = true;
    }
    return std::nullopt;
  }
  static std::optional<std::string> Marker(std::string_view marker) {
    if (marker.empty()) return "empty marker";
    if (marker.size() > kMaxMarkerBytes) {
      return "marker \"" + std::string(marker) + "\" longer than " +
             std::to_string(kMaxMarkerBytes) + " bytes";
    }
    return std::nullopt;
  }
  std::optional<std::string> LineComment(std::string_view value) {
    const BlankSeparated items(value);
    if (items.empty()) return "empty marker";
    if (auto error = Marker(items[0])) return error;
    LineCommentForm form;
    form.marker = items[0];
    for (std::size_t i = 1; i < items.size(); ++i) {
      if (items[i] == "afterblank") {
        form.place = MarkerPlace::AfterBlank;
      } else if (items[i] == "linestart") {
        form.place = MarkerPlace::LineStart;
      } else if (items[i] == "commandstart") {
        form.place = MarkerPlace::CommandStart;
      } else if (items[i] == "anyafter") {
        form.any_after = true;
      } else if (auto separators = OptionValue(items[i], "commandstart=")) {
        form.place = MarkerPlace::CommandStart;
        form.command_separators = *separators;
      } else if (auto prefixes = OptionValue(items[i], "commandprefix=")) {
        form.command_prefixes = *prefixes;
      } else if (auto bytes = OptionValue(items[i], "notafter=")) {
        form.not_after = *bytes;
      } else {
        return UnknownOption(items[i]);
      }
    }
    section_.rules.line_comments.push_back(std::move(form));
    return std::nullopt;
  }
  // The first two items, an opener and its closer.
  static std::optional<std::string> Pair(const BlankSeparated& items, std::string_view what) {
    if (items.empty()) return "empty marker";
    if (items.size() < 2) return std::string(what) + " without a closer";
    for (std::size_t i = 0; i < 2; ++i) {
      if (auto error = Marker(items[i])) return error;
    }
    return std::nullopt;
  }
  std::optional<std::string> BlockComment(std::string_view value) {
    const BlankSeparated items(value);
    if (auto error = Pair(items, "block comment")) return error;
    BlockCommentForm form{std::string(items[0]), std::string(items[1])};
    for (std::size_t i = 2; i < items.size(); ++i) {
      if (items[i] == "levels") {
        form.levels = true;
      } else if (items[i] == "nested") {
        form.nested = true;
      } else {
        return UnknownOption(items[i]);
      }
    }
    if (form.levels) {
      if (auto error = Levels(form.opener, form.closer)) return error;
      // A nested opener is matched as written, so an inner one of another level would count.
      if (form.nested) return "levels and nested on one pair";
    }
    section_.rules.block_comments.push_back(std::move(form));
    return std::nullopt;
  }
  // Levels count the "=" between two brackets: the markers must have both brackets.
  static std::optional<std::string> Levels(std::string_view opener, std::string_view closer) {
    if (opener.size() < 2 || opener.substr(opener.size() - 2) != "[[" || closer != "]]") {
      return "levels need an opener ending in [[ and the closer ]]";
    }
    return std::nullopt;
  }
  std::optional<std::string> String(std::string_view value) {
    const BlankSeparated items(value);
    if (auto error = Pair(items, "string")) return error;
    StringForm form;
    form.opener = items[0];
    form.closer = items[1];
    for (std::size_t i = 2; i < items.size(); ++i) {
      if (auto error = StringOption(items[i], form)) return error;
    }
    if (form.levels) {
      if (auto error = Levels(form.opener, form.closer)) return error;
    }
    section_.rules.strings.push_back(std::move(form));
    return std::nullopt;
  }
  std::optional<std::string> Regex(std::string_view value) {
    const BlankSeparated items(value);
    if (auto error = Pair(items, "regular expression")) return error;
    RegexForm form;
    form.opener = items[0];
    form.closer = items[1];
    for (std::size_t i = 2; i < items.size(); ++i) {
      const std::string_view option = items[i];
      if (option == "spaced") {
        form.spaced = true;
      } else if (auto bytes = OptionValue(option, "after=")) {
        MarkBytes(*bytes, form.after);
      } else if (auto words = OptionValue(option, "words=")) {
        AddCommaSeparated(*words, form.words);
      } else {
        return UnknownOption(option);
      }
    }
    section_.rules.regexes.push_back(std::move(form));
    return std::nullopt;
  }
  static void AddCommaSeparated(std::string_view words, std::vector<std::string>& to) {
    while (!words.empty()) {
      const std::size_t comma = std::min(words.find(','), words.size());
      if (comma > 0) to.emplace_back(words.substr(0, comma));
      words.remove_prefix(std::min(comma + 1, words.size()));
    }
  }
  std::optional<std::string> Heredoc(std::string_view value) {
    const BlankSeparated items(value);
    if (items.empty()) return "empty marker";
    if (auto error = Marker(items[0])) return error;
    HeredocForm form;
    form.opener = items[0];
    for (std::size_t i = 1; i < items.size(); ++i) {
      const std::string_view option = items[i];
      if (option == "indented") {
        form.indented = true;
      } else if (option == "blanks") {
        form.blanks = true;
      } else if (option == "trail") {
        form.trail = true;
      } else if (auto bytes = OptionValue(option, "indent=")) {
        form.indent = *bytes;
      } else {
        return UnknownOption(option);
      }
    }
    section_.rules.heredocs.push_back(std::move(form));
    return std::nullopt;
  }
  std::optional<std::string> QuoteOperator(std::string_view value) {
    QuoteForm form;
    for (std::string_view item : BlankSeparated(value)) {
      if (item == "twoparts") {
        form.two_parts = true;
      } else if (item == "flags") {
        form.flags = true;
      } else if (item.find('=') != std::string_view::npos) {
        return UnknownOption(item);
      } else {
        if (auto error = Marker(item)) return error;
        form.names.emplace_back(item);
      }
    }
    if (form.names.empty()) return "empty marker";
    section_.rules.quotes.push_back(std::move(form));
    return std::nullopt;
  }
  std::optional<std::string> Symbol(std::string_view value) {
    const BlankSeparated items(value);
    if (items.empty()) return "empty marker";
    if (auto error = Marker(items[0])) return error;
    SymbolForm form{std::string(items[0]), false};
    for (std::size_t i = 1; i < items.size(); ++i) {
      if (items[i] != "anyword") return UnknownOption(items[i]);
      form.any_word = true;
    }
    section_.rules.symbols.push_back(std::move(form));
    return std::nullopt;
  }
  // A list by the name of its section: keyword, macro or register.
  static std::optional<WordClass> ListClass(std::string_view name) {
    std::array<char, 16> folded;  // longer than any list's name
    const std::string_view lower = Lower(name, folded);
    if (lower == "keyword") return WordClass::Keyword;
    if (lower == "macro") return WordClass::Macro;
    if (lower == "register") return WordClass::Register;
    return std::nullopt;
  }
  static std::string NotAList(std::string_view name) {
    return "expected keyword, macro or register, not \"" + std::string(name) + "\"";
  }
  std::optional<std::string> WordMark(std::string_view value) {
    const BlankSeparated items(value);
    if (items.empty()) return "empty marker";
    if (auto error = Marker(items[0])) return error;
    if (items.size() < 2) return "word mark without a list";
    const bool anywhere = items.size() > 2 && items[2] == "anywhere";
    if (items.size() > (anywhere ? 3 : 2)) return UnknownOption(items[anywhere ? 3 : 2]);
    const std::optional<WordClass> list = ListClass(items[1]);
    if (!list) return NotAList(items[1]);
    section_.rules.word_marks.push_back({std::string(items[0]), *list, anywhere});
    return std::nullopt;
  }
  std::optional<std::string> WordLabel(std::string_view value) {
    if (auto error = Marker(value)) return error;
    section_.rules.word_label = value;
    return std::nullopt;
  }
  std::optional<std::string> BlockText(std::string_view value) {
    BlockTextForm& form = section_.rules.block_text;
    for (std::string_view item : BlankSeparated(value)) {
      if (auto bytes = OptionValue(item, "after=")) {
        MarkBytes(*bytes, form.after);
      } else if (item.find('=') != std::string_view::npos) {
        return UnknownOption(item);
      } else {
        if (auto error = Marker(item)) return error;
        form.indicators.emplace_back(item);
      }
    }
    if (form.indicators.empty()) return "empty marker";
    return std::nullopt;
  }
  std::optional<std::string> ArgumentList(std::string_view value) {
    const BlankSeparated items(value);
    if (items.empty()) return "empty marker";
    if (items.size() < 2) return "argument list without a closer";
    if (items[0].size() != 1 || items[1].size() != 1 || items[0] == items[1]) {
      return "an argument list's brackets are two different bytes";
    }
    ArgumentListForm form{items[0][0], items[1][0], {}, false};
    for (std::size_t i = 2; i < items.size(); ++i) {
      if (items[i] == "exactwords") {
        form.exact_words = true;
        continue;
      }
      if (items[i].substr(0, 5) != "hole=") return UnknownOption(items[i]);
      const std::string_view opener = items[i].substr(5);
      if (auto error = HoleOpener(opener)) return error;
      form.holes.emplace_back(opener);
    }
    section_.rules.arguments = std::move(form);
    return std::nullopt;
  }
  // A hole's opener ends in the bracket whose partner closes it.
  static std::optional<std::string> HoleOpener(std::string_view opener) {
    if (auto error = Marker(opener)) return error;
    if (opener.back() != '{' && opener.back() != '(' && opener.back() != '[') {
      return "a hole's opener ends in {, ( or [";
    }
    return std::nullopt;
  }
  std::optional<std::string> CapitalizedWords(std::string_view value) {
    const std::optional<WordClass> list = ListClass(value);
    if (!list) return NotAList(value);
    section_.rules.capitalized = *list;
    return std::nullopt;
  }
  std::optional<std::string> CodeEscape(std::string_view value) {
    if (value.size() != 1) return "an escape is one byte, not \"" + std::string(value) + "\"";
    section_.rules.code_escape = value[0];
    return std::nullopt;
  }
  std::optional<std::string> SectionHeader(std::string_view value) {
    const BlankSeparated items(value);
    if (auto error = Pair(items, "section header")) return error;
    if (items.size() > 2) return UnknownOption(items[2]);
    section_.rules.settings.header_opener = items[0];
    section_.rules.settings.header_closer = items[1];
    return std::nullopt;
  }
  std::optional<std::string> KeyValue(std::string_view value) {
    const BlankSeparated items(value);
    if (items.empty()) return "empty marker";
    for (std::string_view item : items) {
      if (item.size() != 1) return "a separator is one byte, not \"" + std::string(item) + "\"";
      section_.rules.settings.separators += item;
    }
    return std::nullopt;
  }
  // The two bytes of `codevar=XY`.
  static std::optional<std::pair<char, char>> EnclosingPair(std::string_view option) {
    const std::optional<std::string_view> value = OptionValue(option, "codevar=");
    if (!value || value->size() != 2) return std::nullopt;
    return std::pair{(*value)[0], (*value)[1]};
  }
  // One byte of any kind, as ever; a longer escape is matched byte for byte, so its bytes are
  // ones that no double-byte character or line break can hold.
  static bool IsStringEscape(std::string_view escape) {
    if (escape.size() == 1) return true;
    if (escape.empty() || escape.size() > kMaxEscapeBytes) return false;
    return std::all_of(escape.begin(), escape.end(), [](char c) { return c > ' ' && c < 0x7F; });
  }
  static std::optional<std::string> StringOption(std::string_view option, StringForm& form) {
    if (option == "noescape") {
      form.escapes = false;
    } else if (option == "multiline") {
      form.multiline = true;
    } else if (option == "doubled") {
      form.doubled = true;
    } else if (option == "levels") {
      form.levels = true;
    } else if (option == "char") {
      form.char_literal = true;
    } else if (auto after = OptionValue(option, "after=")) {
      MarkBytes(*after, form.after);
      form.after_only = true;
    } else if (auto not_after = OptionValue(option, "notafter=")) {
      MarkBytes(*not_after, form.not_after);
      form.not_after_any = true;
    } else if (auto not_before = OptionValue(option, "notbefore=")) {
      MarkBytes(*not_before, form.not_before);
      form.not_before_any = true;
    } else if (option == "notafterword") {
      form.not_after_word = true;
      form.not_after_any = true;
    } else if (option.substr(0, 5) == "hole=" || option.substr(0, 9) == "codehole=") {
      const bool code = option[0] == 'c';
      const std::string_view opener = option.substr(code ? 9 : 5);
      if (auto error = HoleOpener(opener)) return error;
      form.holes.push_back({std::string(opener), BracketPartner(opener.back()), code});
    } else if (auto hole_prefix = OptionValue(option, "holeprefix=")) {
      form.hole_prefix = *hole_prefix;
    } else if (auto format = OptionByte(option, "format=")) {
      form.hole_format = *format;
    } else if (auto pair = EnclosingPair(option)) {
      if (pair->first == form.closer[0] || pair->second == form.closer[0]) {
        return "a variable's bytes cannot close its string: \"" + std::string(option) + "\"";
      }
      form.enclosed_variables.push_back({pair->first, pair->second, false});
    } else if (auto sigil = OptionByte(option, "codeargs=")) {
      auto named = std::find_if(form.enclosed_variables.begin(), form.enclosed_variables.end(),
                                [&](const auto& variable) { return variable.sigil == *sigil; });
      if (named == form.enclosed_variables.end()) {
        return "codeargs=" + std::string(1, *sigil) + " follows no codevar= pair of that byte";
      }
      named->arguments = true;
    } else if (auto variable = OptionByte(option, "var=")) {
      form.variable = *variable;
      form.variable_code = false;
    } else if (auto code_variable = OptionByte(option, "codevar=")) {
      form.variable = *code_variable;
      form.variable_code = true;
    } else if (OptionValue(option, "codevar=")) {
      return "codevar= takes one byte or two, not \"" + std::string(option.substr(8)) + "\"";
    } else if (auto escape = OptionOrEmpty(option, "escape=")) {
      if (!IsStringEscape(*escape)) {
        return "an escape is one byte or up to " + std::to_string(kMaxEscapeBytes) +
               " printable ASCII bytes, not \"" + std::string(*escape) + "\"";
      }
      form.escapes = true;
      form.escape = static_cast<unsigned char>(escape->front());
      form.escape_tail = escape->substr(1);
    } else if (auto continued = OptionOrEmpty(option, "continued=")) {
      // Printable ASCII only: a UTF-8 character's last byte before a line end must not carry
      // the string on.
      if (continued->size() != 1 || continued->front() <= ' ' || continued->front() >= 0x7F) {
        return "continued= takes one printable ASCII byte, not \"" + std::string(*continued) +
               "\"";
      }
      form.continued = continued->front();
    } else if (auto prefix = OptionValue(option, "prefix=")) {
      form.prefix = *prefix;
    } else {
      return UnknownOption(option);
    }
    return std::nullopt;
  }

  LanguageSection& section_;
};

}  // namespace

bool IsWordListHeader(std::string_view line) {
  return line == "[Keyword]" || line == "[Macro]" || line == "[Register]";
}

namespace {

// False for a line whose first byte starts none of Label, Extensions, FileNames and
// Interpreters, in any case: most rules are told apart by it without reading their key.
bool MayBeNameLine(std::string_view line) {
  const char first = static_cast<char>(line.front() | 0x20);
  return first == 'l' || first == 'e' || first == 'f' || first == 'i';
}

// True for a line that gives Label, Extensions, FileNames or Interpreters, in any case.
bool IsNameLine(std::string_view line) {
  const auto keyed = SectionReader::Keyed(line);
  return keyed && keyed->handler && SectionReader::IsNameKey(keyed->handler);
}

// The reading of a section's lines; with `names_only`, the rules' values are left unread, and
// `whole_needed` is set where the names cannot be known without them.
ParsedLanguageSection ReadSection(std::string_view bytes, bool names_only, bool* whole_needed) {
  ParsedLanguageSection parsed;
  SectionReader reader(parsed.section);
  std::size_t number = 0;
  std::size_t header_line = 0;
  bool rules_seen = false;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    ++number;
    if (IsWordListHeader(line)) break;
    if (end > kMaxLanguageHeadBytes) {
      if (parsed.present) {
        parsed.error =
            SyntaxFileError{number, "the part before the first word list is longer than " +
                                        std::to_string(kMaxLanguageHeadBytes >> 10) + " KiB"};
      }
      return parsed;
    }
    if (!parsed.present) {
      if (line == kSectionHeader) {
        parsed.present = true;
        header_line = number;
      }
      continue;
    }
    const std::string_view content = Trimmed(line);
    if (content.empty() || content.front() == ';') continue;
    std::optional<std::string> error;
    if (!names_only) {
      error = reader.Line(content);
    } else if (rules_seen) {
      // Past the first rule only a name matters, and whether it counts depends on the rules
      // before it being whole.
      if (MayBeNameLine(content) && IsNameLine(content)) {
        *whole_needed = true;
        return parsed;
      }
    } else if (const auto keyed = SectionReader::Keyed(content);
               keyed && keyed->handler && !SectionReader::IsNameKey(keyed->handler)) {
      rules_seen = true;  // its value is read with the whole section, for the language chosen
    } else {
      error = reader.Line(content);
    }
    if (error) {
      parsed.error = SyntaxFileError{number, *error};
      return parsed;
    }
  }
  if (parsed.present && parsed.section.label.empty()) {
    parsed.error = SyntaxFileError{header_line, "the section names no Label"};
  }
  return parsed;
}

}  // namespace

ParsedLanguageSection ParseLanguageSection(std::string_view bytes) {
  return ReadSection(bytes, false, nullptr);
}

ParsedLanguageSection ParseLanguageNames(std::string_view bytes) {
  bool whole_needed = false;
  ParsedLanguageSection names = ReadSection(bytes, true, &whole_needed);
  if (whole_needed) names = ReadSection(bytes, false, nullptr);
  return names;
}

}  // namespace tintra
